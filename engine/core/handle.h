#pragma once
// Generational handles: every scene object and component owns a slot in one process-wide table.
// A Ref<T> remembers the slot and its generation, so once the object is released the Ref reads
// as none instead of dangling. Slots are released at the end of the frame an object is destroyed.
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace eng {

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t HandleIndex() const { return index_; }
    uint32_t HandleGeneration() const { return generation_; }

  private:
    uint32_t index_;
    uint32_t generation_;
};

namespace detail {
struct HandleSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// The table's slots, pointed at again whenever the table grows, so that resolving a handle
// (thousands of times a frame) is a few inline instructions rather than a call.
extern const HandleSlot* g_handleSlots;
extern uint32_t g_handleSlotCount;
}  // namespace detail

// The live object behind a slot, or nullptr once its generation moved on.
inline Object* ResolveHandle(uint32_t index, uint32_t generation) {
    if (index >= detail::g_handleSlotCount) return nullptr;
    const detail::HandleSlot& slot = detail::g_handleSlots[index];
    return slot.generation == generation ? slot.object : nullptr;
}
// How many slots are in use: tests and the soak run watch it for leaks.
uint32_t LiveHandleCount();

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT: a Ref is made from a pointer as freely as a pointer is copied
        if (object) {
            index_ = static_cast<const Object*>(object)->HandleIndex();
            generation_ = static_cast<const Object*>(object)->HandleGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(ResolveHandle(index_, generation_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    // Whether this Ref was taken from object, which must be live: the same as Get() == object,
    // but without reading the handle table, for scans over many Refs.
    bool Refers(const T* object) const {
        const auto* o = static_cast<const Object*>(object);
        return o->HandleIndex() == index_ && o->HandleGeneration() == generation_;
    }

  private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0 is never handed out: a default Ref is none
};

// Whether two lists hold the same Refs in the same order, each taken from the same object (or
// both never set), compared as bytes: a scan that keeps a copy of a long list tells at once
// whether the list is still the one it copied. Two entries that both read none because their
// objects are gone differ from each other and from a never-set Ref unless they were taken from
// the same object.
template <class T>
bool SameRefs(const std::vector<Ref<T>>& a, const std::vector<Ref<T>>& b) {
    static_assert(std::is_trivially_copyable_v<Ref<T>> && sizeof(Ref<T>) == 2 * sizeof(uint32_t),
                  "a Ref is its slot and generation, nothing else");
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Ref<T>)) == 0);
}

}  // namespace eng
