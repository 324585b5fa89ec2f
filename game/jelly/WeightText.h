// Wobble — the text of a weight label, "<level> Kg".
#pragma once

#include <charconv>
#include <cstddef>
#include <cstring>
#include <string_view>

/// "<level> Kg" formatted on the stack. Labels show it every frame but their weight changes a
/// few times a run; the text also fits a string's inline buffer, so writing it allocates nothing.
class WeightText {
public:
    explicit WeightText(int level) {
        char* const end = std::to_chars(_buffer, _buffer + sizeof _buffer - 3, level).ptr;
        std::memcpy(end, " Kg", 3);
        _length = static_cast<std::size_t>(end + 3 - _buffer);
    }

    std::string_view View() const { return {_buffer, _length}; }

private:
    char _buffer[24];
    std::size_t _length;
};
