#pragma once
// A multicast callback whose handlers belong to scene objects or components.
//
// Every handler is filed under its owner, kept as a generational reference: once the owner is
// released the handler reads as gone and is never called, even if the owner forgot to remove
// it. A handler added with no owner lives until it is removed (static services).
//
// What is allowed while the callback runs: handlers may add handlers (they are first called at
// the next raise), remove handlers (a removed one that has not run yet is skipped), and raise
// other callbacks. Main thread only.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/handle.h"

template <class... Args>
class SCR_Action {
  public:
    using Handler = std::function<void(Args...)>;

    // Files `handler` under `owner` (a component or a scene object). An owner may file several.
    void Add(const eng::Object* owner, Handler handler) {
        Prune();
        const auto at = static_cast<uint32_t>(entries_.size());
        entries_.push_back(Entry{Key(owner), owner == nullptr, std::move(handler), true,
                                 owner ? owner->HandleIndex() : 0, kNone});
        if (owner) Link(at);
    }
    // Removes every handler filed under `owner` (nullptr: the ownerless ones). An owner's
    // handlers are chained by its handle's slot, so a scene's teardown, which removes a thousand
    // owners, walks only each owner's own chain.
    void Remove(const eng::Object* owner) {
        if (!owner) {
            for (Entry& e : entries_)
                if (e.permanent) e.alive = false;
        } else if (owner->HandleIndex() < firstOfSlot_.size()) {
            uint32_t& first = firstOfSlot_[owner->HandleIndex()];
            // Entries behind the owner's own belong to earlier holders of the slot, all released.
            for (uint32_t i = first; i != kNone; i = entries_[i].nextOfSlot)
                if (entries_[i].owner.Refers(owner)) entries_[i].alive = false;
            first = kNone;
        }
        Prune();
    }
    void Clear() {
        for (Entry& e : entries_)
            e.alive = false;
        if (raising_) return;
        entries_.clear();
        std::fill(firstOfSlot_.begin(), firstOfSlot_.end(), kNone);
    }
    // Whether at least one handler would be called.
    bool HasHandlers() const {
        for (const Entry& e : entries_)
            if (Callable(e)) return true;
        return false;
    }
    size_t HandlerCount() const {
        size_t n = 0;
        for (const Entry& e : entries_)
            n += Callable(e) ? 1 : 0;
        return n;
    }
    // Calls every live handler in the order they were added.
    void Invoke(Args... args) {
        ++raising_;
        const size_t count = entries_.size();  // handlers added meanwhile wait for the next raise
        for (size_t i = 0; i < count; ++i) {
            if (!Callable(entries_[i])) continue;
            Handler call = entries_[i].handler;  // a copy: the entry may be dropped inside
            call(args...);
        }
        --raising_;
        Prune();
    }

  private:
    struct Entry {
        eng::Ref<eng::Object> owner;
        bool permanent;
        Handler handler;
        bool alive;
        uint32_t slot;        // the owner's handle slot
        uint32_t nextOfSlot;  // the next older entry whose owner had the same handle slot
    };
    static constexpr uint32_t kNone = UINT32_MAX;

    void Link(uint32_t at) {
        const uint32_t slot = entries_[at].slot;
        if (slot >= firstOfSlot_.size()) firstOfSlot_.resize(slot + 1, kNone);
        entries_[at].nextOfSlot = firstOfSlot_[slot];
        firstOfSlot_[slot] = at;
    }

    static eng::Ref<eng::Object> Key(const eng::Object* owner) {
        return eng::Ref<eng::Object>(const_cast<eng::Object*>(owner));
    }
    static bool Callable(const Entry& e) { return e.alive && (e.permanent || e.owner.Get()); }
    // Forgets dead entries, but never while handlers run (the raise walks the list by index).
    // Only once the list has doubled since the last time: a dead entry is never called anyway,
    // and pruning after every removal made removing n owners cost n passes over the list.
    void Prune() {
        if (raising_ || entries_.size() < pruneAt_) return;
        for (const Entry& e : entries_)
            if (!e.permanent) firstOfSlot_[e.slot] = kNone;
        std::erase_if(entries_, [](const Entry& e) { return !Callable(e); });
        for (size_t i = 0; i < entries_.size(); ++i)
            if (!entries_[i].permanent) Link(static_cast<uint32_t>(i));
        pruneAt_ = std::max<size_t>(kFirstPrune, 2 * entries_.size());
    }

    static constexpr size_t kFirstPrune = 16;
    std::vector<Entry> entries_;
    std::vector<uint32_t> firstOfSlot_;  // by handle slot: the newest entry filed under it
    size_t pruneAt_ = kFirstPrune;
    int raising_ = 0;
};

struct ActionExt {
    // Calls `action` only when it has handlers.
    template <class... Args, class... Values>
    static void Raise(SCR_Action<Args...>& action, Values&&... values) {
        if (action.HasHandlers()) action.Invoke(std::forward<Values>(values)...);
    }
};
