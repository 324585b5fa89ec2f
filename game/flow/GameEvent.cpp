// Wobble — deferred freeing of replaced handler lists of the game event bus.
#include "game/flow/GameEvent.h"

namespace tz::vesk::game::bus_detail {
namespace {

void PushChain(RetiredList* first, RetiredList* last) {
    RetiredList* head = retired.load();
    do {
        last->nextRetired = head;
    } while (!retired.compare_exchange_weak(head, first));
}

}  // namespace

ThreadRole ClaimThreadRole() {
    bool expected = false;
    return homeClaimed.compare_exchange_strong(expected, true) ? ThreadRole::Home
                                                               : ThreadRole::Other;
}

void FreeUnreachable() {
    if (readsInFlight.load() != 0) return;
    RetiredList* taken = retired.exchange(nullptr);
    if (!taken) return;
    // Every list taken was replaced before the exchange, and a read that began after its
    // replacement cannot have seen it. The home thread is between reads, so only other threads
    // could hold one; counting none of their reads in flight after the exchange means nobody
    // does. A read that began in between keeps them for a later try.
    if (readsInFlight.load() != 0) {
        RetiredList* last = taken;
        while (last->nextRetired) last = last->nextRetired;
        PushChain(taken, last);
        return;
    }
    while (taken) {
        RetiredList* next = taken->nextRetired;
        delete taken;
        taken = next;
    }
}

void Retire(RetiredList* list) {
    PushChain(list, list);
}

std::size_t RetiredCount() {
    std::size_t count = 0;
    for (RetiredList* r = retired.load(); r; r = r->nextRetired) ++count;
    return count;
}

}  // namespace tz::vesk::game::bus_detail
