// Wobble engine — pooled tween and sequence records, in blocks that never move.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenRecords.h"

namespace engine::tween_detail {

inline constexpr std::uint32_t BLOCK_SIZE = 256;
inline constexpr std::size_t RESERVED_ITEMS_PER_SEQUENCE = 8;

/// Slots in fixed blocks: growing adds a block, never moves a record, so a callback that makes
/// new tweens while the pass runs never invalidates the record being advanced.
template <class Record>
class Pool {
public:
    Record& At(std::uint32_t slot) {
        return _blocks[slot / BLOCK_SIZE]->records[slot % BLOCK_SIZE];
    }
    const Record& At(std::uint32_t slot) const {
        return _blocks[slot / BLOCK_SIZE]->records[slot % BLOCK_SIZE];
    }
    Callbacks& CallbacksOf(std::uint32_t slot) {
        return _blocks[slot / BLOCK_SIZE]->callbacks[slot % BLOCK_SIZE];
    }
    std::uint32_t SlotCount() const {
        return static_cast<std::uint32_t>(_blocks.size()) * BLOCK_SIZE;
    }

    void Reserve(std::uint32_t count) {
        while (SlotCount() < count) Grow();
    }

    std::uint32_t Acquire() {
        if (_free.empty()) Grow();
        const std::uint32_t slot = _free.back();
        _free.pop_back();
        return slot;
    }
    void Release(std::uint32_t slot) { _free.push_back(slot); }

    /// Valid id: the record with that generation, alive.
    Record* Find(const TweenId& id) {
        if (id.IsNull() || id.slot >= SlotCount()) return nullptr;
        Record& record = At(id.slot);
        return record.generation == id.generation && record.Alive() ? &record : nullptr;
    }

private:
    static constexpr bool HAS_ACCESSORS = std::is_same_v<Record, TweenerRecord>;
    struct NoAccessors {};

    struct Block {
        std::array<Record, BLOCK_SIZE> records;
        std::array<Callbacks, BLOCK_SIZE> callbacks;
        [[no_unique_address]] std::conditional_t<
            HAS_ACCESSORS, std::array<detail::AccessorStorage, BLOCK_SIZE>, NoAccessors>
            accessors;
    };

    void Grow() {
        const std::uint32_t first = SlotCount();
        _blocks.push_back(std::make_unique<Block>());
        _free.reserve(_free.size() + BLOCK_SIZE);
        // Lowest slot on top, so records are handed out in address order.
        for (std::uint32_t i = BLOCK_SIZE; i-- > 0;) _free.push_back(first + i);
        OnGrow(first);
    }
    void OnGrow(std::uint32_t first) {
        if constexpr (HAS_ACCESSORS) {
            Block& block = *_blocks.back();
            for (std::uint32_t i = 0; i < BLOCK_SIZE; ++i)
                block.records[i].storage = &block.accessors[i];
        }
        if constexpr (std::is_same_v<Record, SequenceRecord>) {
            for (std::uint32_t i = 0; i < BLOCK_SIZE; ++i)
                At(first + i).items.reserve(RESERVED_ITEMS_PER_SEQUENCE);
        }
    }

    std::vector<std::unique_ptr<Block>> _blocks;
    std::vector<std::uint32_t> _free;
};

}  // namespace engine::tween_detail
