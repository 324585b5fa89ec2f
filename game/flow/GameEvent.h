// Wobble — one event of the game event bus: an ordered list of (subscriber, operation) handlers.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ObjectRegistry.h"

namespace tz::vesk::game {

class GameEvents;

namespace bus_detail {

/// A handler list that was replaced and may still be walked by a dispatch in flight.
struct RetiredList {
    RetiredList* nextRetired = nullptr;
    virtual ~RetiredList() = default;
};

// Who may free a replaced list, and when. The bus has a home thread (the first thread that
// uses it: the engine's main thread in the game), on which every publisher and subscriber of the
// game runs. Reads on the home thread are counted in a plain thread-local counter, so the common
// path costs no atomic read-modify-write; reads on any other thread are counted in
// `readsInFlight`. Only the home thread frees, between its own reads, and only while no other
// thread is reading (see FreeUnreachable). Lists replaced by other threads wait for the home
// thread's next read to end.
enum class ThreadRole : std::uint8_t { Unknown, Home, Other };

inline std::atomic<bool> homeClaimed{false};
constinit inline thread_local ThreadRole threadRole = ThreadRole::Unknown;
constinit inline thread_local int homeReads = 0;
// Every operation on these two is sequentially consistent: the argument that a retired list is
// unreachable rests on one total order of "read begins", "list replaced", "stack taken" and
// "reads in flight counted".
inline std::atomic<int> readsInFlight{0};
inline std::atomic<RetiredList*> retired{nullptr};

/// Frees the retired lists when no other thread is reading. Home thread, outside any read.
void FreeUnreachable();
ThreadRole ClaimThreadRole();

/// Marks the lifetime of one read of a handler list (a dispatch, or a writer copying the list).
/// Replaced lists are freed only when no read that may hold them is in flight on any thread, so
/// a dispatch keeps walking its own snapshot however the list changes under it.
class ReadScope {
public:
    ReadScope() noexcept {
        if (threadRole == ThreadRole::Unknown) threadRole = ClaimThreadRole();
        if (threadRole == ThreadRole::Home) {
            ++homeReads;
        } else {
            readsInFlight.fetch_add(1);
        }
    }
    ~ReadScope() {
        if (threadRole == ThreadRole::Home) {
            if (--homeReads == 0 && retired.load(std::memory_order_relaxed)) FreeUnreachable();
        } else {
            readsInFlight.fetch_sub(1);
        }
    }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;
};

/// A ReadScope for code that already knows it runs on the home thread.
class HomeReadScope {
public:
    HomeReadScope() noexcept { ++homeReads; }
    ~HomeReadScope() {
        if (--homeReads == 0 && retired.load(std::memory_order_relaxed)) FreeUnreachable();
    }
    HomeReadScope(const HomeReadScope&) = delete;
    HomeReadScope& operator=(const HomeReadScope&) = delete;
};

/// Hands a replaced list over for freeing once every read in flight has ended. Call inside a
/// ReadScope.
void Retire(RetiredList* list);

/// Retired lists waiting for the reads in flight to end (tests).
std::size_t RetiredCount();

/// Bytes of a member-function pointer: the operation half of a handler's identity.
using MethodBits = std::array<std::uintptr_t, 2>;

}  // namespace bus_detail

/// One event of the bus. Anyone may add and remove handlers; only GameEvents publishes.
///
/// A handler is a subscriber (any engine Object: component or scene object, held by id) and one
/// of its member functions. Two handlers are equal when both halves are. Handlers run in the
/// order they were added; a handler added twice runs twice; removal takes out the last equal
/// occurrence. A handler whose subscriber has been destroyed is skipped and dropped.
///
/// The list is immutable once installed: adding and removing build a new list and install it with
/// a compare-and-swap (retried when another writer got in first), so a dispatch walks the list it
/// read at its start, and changes made meanwhile, from its own handlers or from other threads,
/// count from the next publication. Publishing reads only, and allocates nothing.
template <class... Args>
class GameEvent {
public:
    constexpr GameEvent() noexcept = default;
    ~GameEvent() { delete _list.load(std::memory_order_acquire); }
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;

    /// Appends the handler (subscriber, Operation). The operation is a template argument so that
    /// publishing calls it directly: `OnGameStart.Add<&LevelTimerDebug::OnGameStart>(*this)`.
    template <auto Operation, class T>
    void Add(T& subscriber) {
        Append(MakeCallable<T>(subscriber, Operation, &CallFixed<T, Operation>,
                               &CallRunFixed<T, Operation>));
    }

    /// The same for an operation chosen at run time; equal to the form above for the same
    /// subscriber and operation, so either may remove what the other added.
    template <class T>
    void Add(T& subscriber, void (std::type_identity_t<T>::*operation)(Args...)) {
        Append(MakeCallable<T>(subscriber, operation, &Call<T>, &CallRun<T>));
    }

    template <auto Operation, class T>
    void Remove(T& subscriber) {
        Remove(subscriber, static_cast<Method<T>>(Operation));
    }

    /// Takes out the last handler equal to (subscriber, operation); does nothing when none is.
    template <class T>
    void Remove(T& subscriber, void (std::type_identity_t<T>::*operation)(Args...)) {
        const Handler handler = MakeHandler<T>(subscriber, operation, nullptr);
        Edit([&](const List* current) -> const List* {
            if (!current) return current;
            const auto& items = current->handlers;
            for (std::size_t i = items.size(); i-- > 0;) {
                if (!(items[i] == handler)) continue;
                if (items.size() == 1) return nullptr;
                auto* next = new List;
                next->handlers.reserve(items.size() - 1);
                next->handlers.insert(next->handlers.end(), items.begin(),
                                      items.begin() + static_cast<std::ptrdiff_t>(i));
                next->handlers.insert(next->handlers.end(),
                                      items.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                      items.end());
                return next->Sealed();
            }
            return current;
        });
    }

    /// Handlers in the list now, dead subscribers not yet dropped included.
    std::size_t HandlerCount() const {
        bus_detail::ReadScope scope;
        const List* list = _list.load(std::memory_order_seq_cst);
        return list ? list->handlers.size() : 0;
    }

    template <class T>
    bool Contains(const T& subscriber, void (std::type_identity_t<T>::*operation)(Args...)) const {
        const Handler handler = MakeHandler<T>(subscriber, operation, nullptr);
        bus_detail::ReadScope scope;
        const List* list = _list.load(std::memory_order_seq_cst);
        if (!list) return false;
        for (const Handler& h : list->handlers)
            if (h == handler) return true;
        return false;
    }

private:
    friend class GameEvents;

    using Thunk = void (*)(engine::Object& subscriber, const bus_detail::MethodBits& method,
                           Args... args);
    /// Calls one operation on `count` subscribers of one type in a row, and stops early after a
    /// call that released an object (the registry's release count no longer reads `releases`).
    /// Returns how many it called. One indirect call for the whole run, and the operation
    /// inlined into the loop where the compiler can.
    using RunThunk = std::size_t (*)(engine::Object* const* objects, std::size_t count,
                                     const bus_detail::MethodBits& method, std::uint64_t releases,
                                     Args... args);

    struct Handler {
        /// The subscriber as it registered itself: what its id resolves to while it lives.
        /// Called through only while the list knows every subscriber alive (see List).
        engine::Object* object = nullptr;
        Thunk thunk = nullptr;        ///< how to call; not part of the identity
        RunThunk runThunk = nullptr;  ///< how to call a run of handlers like this one
        bus_detail::MethodBits method{};
        engine::ObjectId subscriber;

        bool operator==(const Handler& other) const {
            return subscriber == other.subscriber && method == other.method;
        }
    };

    static constexpr std::size_t COPIED_HANDLERS = 2;
    static constexpr std::uint64_t NOT_SEEN_ALIVE = UINT64_MAX;  ///< a release count never reached

    /// Handlers next to each other in the list that call the same operation of the same type:
    /// a level's enemies, or its obstacles, that subscribed to the game's end one after another.
    struct Run {
        RunThunk call = nullptr;
        engine::Object* const* objects = nullptr;  ///< into List::objects
        const bus_detail::MethodBits* method = nullptr;
        std::size_t count = 0;
    };

    // Aligned to a cache line so that what a one-handler dispatch reads (the first fields and
    // the first handler's object and thunk) lies in one.
    struct alignas(64) List final : bus_detail::RetiredList {
        /// The same as allAliveAt in a list of one or two handlers, and NOT_SEEN_ALIVE in longer
        /// ones: one comparison lets a short list's dispatch past both questions, whether every
        /// subscriber is alive and whether the list is short.
        mutable std::uint64_t shortAliveAt = NOT_SEEN_ALIVE;
        /// The registry's release count when every subscriber was last seen alive. While the
        /// count still reads so, no subscriber has gone since, and the home thread calls the
        /// handlers' objects without resolving their ids. Read and written by the home thread
        /// only, like shortAliveAt: the two fields of an installed list that change.
        mutable std::uint64_t allAliveAt = NOT_SEEN_ALIVE;
        /// The first handlers again, inside the list itself, and how many there are: what the
        /// home thread's dispatch of a short list reads (see Publish).
        std::size_t count = 0;
        std::array<Handler, COPIED_HANDLERS> first{};
        std::vector<Handler> handlers;
        /// The handlers' objects side by side, and the handlers cut into runs: what the home
        /// thread's dispatch of a longer list walks while every subscriber is known alive.
        /// Empty when no two neighbours share a run: such a list is dispatched handler by
        /// handler, which costs less than a run of one each.
        std::vector<engine::Object*> objects;
        std::vector<Run> runs;

        /// Call once the handlers are final, before the list is installed.
        List* Sealed() {
            count = handlers.size();
            for (std::size_t i = 0; i < COPIED_HANDLERS && i < count; ++i) first[i] = handlers[i];
            if (count <= COPIED_HANDLERS) return this;
            objects.reserve(count);
            for (const Handler& h : handlers) objects.push_back(h.object);
            for (std::size_t i = 0; i < count; ++i) {
                const Handler& h = handlers[i];
                if (!runs.empty()) {
                    const Handler& previous = handlers[i - 1];
                    // The same run thunk means the same type; the method bits tell which
                    // operation the run-time form calls.
                    if (h.runThunk == previous.runThunk && h.method == previous.method) {
                        ++runs.back().count;
                        continue;
                    }
                }
                runs.push_back({h.runThunk, objects.data() + i, &h.method, 1});
            }
            if (runs.size() == count) {
                runs.clear();
                objects.clear();
            }
            return this;
        }

        /// Home thread: resolves every subscriber and, when all are alive, remembers
        /// `releases`, the registry's release count now.
        [[gnu::noinline]] bool SeeAllAlive(std::uint64_t releases) const {
            const engine::ObjectRegistry& registry = engine::ObjectRegistry::Instance();
            for (const Handler& h : handlers)
                if (!registry.Resolve(h.subscriber)) return false;
            allAliveAt = releases;
            if (count <= COPIED_HANDLERS) shortAliveAt = releases;
            return true;
        }
    };

    template <class T>
    using Method = void (T::*)(Args...);

    template <class T>
    static void Call(engine::Object& subscriber, const bus_detail::MethodBits& bits, Args... args) {
        Method<T> method;
        std::memcpy(&method, bits.data(), sizeof(method));
        (static_cast<T&>(subscriber).*method)(args...);
    }

    template <class T>
    static std::size_t CallRun(engine::Object* const* objects, std::size_t count,
                               const bus_detail::MethodBits& bits, std::uint64_t releases,
                               Args... args) {
        Method<T> method;
        std::memcpy(&method, bits.data(), sizeof(method));
        std::size_t called = 0;
        do {
            (static_cast<T&>(*objects[called]).*method)(args...);
        } while (++called != count && engine::ObjectRegistry::ReleaseCount() == releases);
        return called;
    }

    template <class T, auto Operation>
    static std::size_t CallRunFixed(engine::Object* const* objects, std::size_t count,
                                    const bus_detail::MethodBits& /*bits*/, std::uint64_t releases,
                                    Args... args) {
        std::size_t called = 0;
        do {
            (static_cast<T&>(*objects[called]).*Operation)(args...);
        } while (++called != count && engine::ObjectRegistry::ReleaseCount() == releases);
        return called;
    }

    template <class T, auto Operation>
    static void CallFixed(engine::Object& subscriber, const bus_detail::MethodBits& /*bits*/,
                          Args... args) {
        (static_cast<T&>(subscriber).*Operation)(args...);
    }

    template <class T>
    static Handler MakeHandler(const T& subscriber, Method<T> operation, Thunk thunk) {
        static_assert(std::is_base_of_v<engine::Object, T>,
                      "bus subscribers are engine objects (components or scene objects)");
        static_assert(sizeof(Method<T>) <= sizeof(bus_detail::MethodBits));
        Handler handler;
        handler.subscriber = subscriber.Id();
        handler.thunk = thunk;
        std::memcpy(handler.method.data(), &operation, sizeof(operation));
        return handler;
    }

    /// A handler to install: one that also knows where its subscriber is.
    template <class T>
    static Handler MakeCallable(T& subscriber, Method<T> operation, Thunk thunk,
                                RunThunk runThunk) {
        Handler handler = MakeHandler<T>(subscriber, operation, thunk);
        handler.object = &subscriber;
        handler.runThunk = runThunk;
        return handler;
    }

    void Append(const Handler& handler) {
        Edit([&](const List* current) {
            auto* next = new List;
            if (current) {
                next->handlers.reserve(current->handlers.size() + 1);
                next->handlers = current->handlers;
            }
            next->handlers.push_back(handler);
            return next->Sealed();
        });
    }

    /// Builds a new list from the installed one and installs it; `edit` returns the list it was
    /// given when nothing changes.
    template <class Editor>
    void Edit(Editor&& edit) {
        bus_detail::ReadScope scope;
        List* current = _list.load(std::memory_order_seq_cst);
        for (;;) {
            const List* made = edit(current);
            if (made == current) return;
            List* next = const_cast<List*>(made);
            if (_list.compare_exchange_weak(current, next, std::memory_order_seq_cst)) {
                if (current) bus_detail::Retire(current);
                return;
            }
            delete next;  // another writer got in first: rebuild from its list
        }
    }

    /// Game events mostly have one or two handlers, and are published on the home thread.
    /// There a dispatch of so short a list takes what it needs out of the list before it calls
    /// the handler that could replace it (the home thread would then free it at once), and
    /// reads it no more after: so it counts no read and walks no vector, and costs little more
    /// than the calls. The method bits of the first handler are passed from the list itself:
    /// thunks read them before they call the subscriber. Longer lists are walked under a
    /// ReadScope, which keeps the snapshot alive to the end.
    ///
    /// Lists retired by other threads are freed after a short dispatch as at the end of a
    /// counted read. A one-handler dispatch tests for them before its call instead: after it,
    /// the test waits for the call to return and costs about as much as the rest of the
    /// publish. While some wait, that list is dispatched as a longer one is, under a counted
    /// read that frees them as it ends.
    ///
    /// On the home thread a list whose subscribers are known alive (List::allAliveAt) is
    /// dispatched through the handlers' object pointers; between two calls one load of the
    /// registry's release count tells whether the call before destroyed anything, and from the
    /// first that did, the handlers left are resolved one by one as everywhere else. A list
    /// with a dead subscriber, and any dispatch on another thread, resolves every handler.
    /// Longer lists are dispatched there run by run (List::runs): neighbours that call the same
    /// operation of the same type cost one indirect call together, the release count read after
    /// each call inside the run as between runs.
    void Publish(Args... args) const {
        if (bus_detail::threadRole == bus_detail::ThreadRole::Home) [[likely]] {
            const List* list = _list.load(std::memory_order_seq_cst);
            if (!list) return;
            const std::uint64_t releases = engine::ObjectRegistry::ReleaseCount();
            if (list->shortAliveAt == releases) [[likely]] {
                if (list->count == 1) [[likely]] {
                    if (!bus_detail::retired.load(std::memory_order_relaxed)) [[likely]] {
                        const Handler& only = list->first[0];
                        only.thunk(*only.object, only.method, args...);
                    } else {
                        PublishEach(*list, releases, args...);
                    }
                    return;
                }
                const Handler second = list->first[1];
                PublishTwo(list->first[0], second, releases, args...);
                return;
            }
            // A short list comes here only the first time after a release (shortAliveAt is set
            // with allAliveAt), and is then dispatched as a longer one.
            if (list->allAliveAt == releases || list->SeeAllAlive(releases)) {
                if (list->runs.empty()) {
                    PublishEach(*list, releases, args...);
                } else {
                    PublishRuns(*list, releases, args...);
                }
                return;
            }
        }
        PublishUnderScope(args...);
    }

    void PublishTwo(const Handler& first, const Handler& second, std::uint64_t releases,
                    Args... args) const {
        first.thunk(*first.object, first.method, args...);
        if (engine::ObjectRegistry::ReleaseCount() == releases) {
            second.thunk(*second.object, second.method, args...);
        } else if (engine::Object* subscriber =
                       engine::ObjectRegistry::Instance().Resolve(second.subscriber)) {
            second.thunk(*subscriber, second.method, args...);
        } else {
            const_cast<GameEvent*>(this)->DropDeadSubscribers();
            return;
        }
        if (bus_detail::retired.load(std::memory_order_relaxed) && bus_detail::homeReads == 0)
            bus_detail::FreeUnreachable();
    }

    // Out of line, so the copied dispatch above inlines into the publishers small.
    [[gnu::noinline]] void PublishEach(const List& list, std::uint64_t releases,
                                       Args... args) const {
        bus_detail::HomeReadScope scope;
        const Handler* handler = list.handlers.data();
        const Handler* const end = handler + list.handlers.size();
        do {
            handler->thunk(*handler->object, handler->method, args...);
            if (++handler == end) return;
        } while (engine::ObjectRegistry::ReleaseCount() == releases);
        PublishResolving(handler, end, args...);
    }

    [[gnu::noinline]] void PublishRuns(const List& list, std::uint64_t releases,
                                       Args... args) const {
        bus_detail::HomeReadScope scope;
        const Run* run = list.runs.data();
        const Run* const end = run + list.runs.size();
        do {
            const std::size_t called =
                run->call(run->objects, run->count, *run->method, releases, args...);
            if (engine::ObjectRegistry::ReleaseCount() != releases) {
                // From the first call that released an object on, resolve every handler left.
                const std::size_t next =
                    static_cast<std::size_t>(run->objects - list.objects.data()) + called;
                const Handler* handlers = list.handlers.data();
                PublishResolving(handlers + next, handlers + list.handlers.size(), args...);
                return;
            }
        } while (++run != end);
    }

    [[gnu::noinline]] void PublishUnderScope(Args... args) const {
        bus_detail::ReadScope scope;
        const List* list = _list.load(std::memory_order_seq_cst);
        if (!list) return;
        const Handler* handlers = list->handlers.data();
        PublishResolving(handlers, handlers + list->handlers.size(), args...);
    }

    /// Calls the handlers of [handler, end) whose subscribers resolve, and drops the others.
    /// Inside a read. Out of line, so that the loops above keep few registers to save.
    [[gnu::noinline]] void PublishResolving(const Handler* handler, const Handler* end,
                                            Args... args) const {
        const engine::ObjectRegistry& registry = engine::ObjectRegistry::Instance();
        bool sawDead = false;
        for (; handler != end; ++handler) {
            engine::Object* subscriber = registry.Resolve(handler->subscriber);
            if (!subscriber) {
                sawDead = true;
                continue;
            }
            handler->thunk(*subscriber, handler->method, args...);
        }
        if (sawDead) const_cast<GameEvent*>(this)->DropDeadSubscribers();
    }

    [[gnu::noinline]] void DropDeadSubscribers() {
        Edit([](const List* current) -> const List* {
            if (!current) return current;
            const engine::ObjectRegistry& registry = engine::ObjectRegistry::Instance();
            auto* next = new List;
            for (const Handler& h : current->handlers)
                if (registry.Resolve(h.subscriber)) next->handlers.push_back(h);
            if (next->handlers.size() == current->handlers.size()) {
                delete next;
                return current;
            }
            if (next->handlers.empty()) {
                delete next;
                return nullptr;
            }
            return next->Sealed();
        });
    }

    void Clear() {
        bus_detail::ReadScope scope;
        if (List* old = _list.exchange(nullptr, std::memory_order_seq_cst)) bus_detail::Retire(old);
    }

    /// Null is the empty list, so publishing an event nobody listens to touches one pointer.
    std::atomic<List*> _list{nullptr};
};

}  // namespace tz::vesk::game
