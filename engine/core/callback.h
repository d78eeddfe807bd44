#pragma once
// A move-only callable for callbacks the engine keeps for a while (tween callbacks, delayed
// calls). Callables up to four pointers in size, such as a component's handle with one of its
// member functions or a lambda holding a few references, are kept inside the Callback itself,
// so starting a tween or a delayed call does not touch the heap however often the game does
// it; a larger one (a lambda holding a string, a std::function) is moved to the heap once.
//
// An empty Callback (default, nullptr, an empty std::function) reads as false; calling one is a
// programmer error.
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace eng {

template <class Signature>
class Callback;

namespace detail {
// What may hold nothing: an empty one gives an empty Callback.
template <class T>
inline constexpr bool kNullable = std::is_pointer_v<T> || std::is_member_pointer_v<T>;
template <class S>
inline constexpr bool kNullable<std::function<S>> = true;
}  // namespace detail

template <class R, class... Args>
class Callback<R(Args...)> {
  public:
    static constexpr std::size_t kInlineSize = 4 * sizeof(void*);

    Callback() = default;
    Callback(std::nullptr_t) {}  // NOLINT: as a pointer or std::function is made from nullptr
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, Callback> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    Callback(F&& f) {  // NOLINT: any callable converts, as into a std::function
        if constexpr (detail::kNullable<D>)
            if (!f) return;
        if constexpr (kFitsInline<D>) {
            ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
            ops_ = &kInlineOps<D>;
        } else {
            ::new (static_cast<void*>(storage_)) D*(new D(std::forward<F>(f)));
            ops_ = &kHeapOps<D>;
        }
    }
    Callback(Callback&& other) noexcept { Take(other); }
    Callback& operator=(Callback&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    Callback& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;
    ~Callback() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    R operator()(Args... args) { return ops_->call(storage_, std::forward<Args>(args)...); }

  private:
    struct Ops {
        R (*call)(void* storage, Args&&... args);
        void (*move)(void* to, void* from);  // leaves from destroyed
        void (*destroy)(void* storage);
    };

    template <class D>
    static constexpr bool kFitsInline =
        sizeof(D) <= kInlineSize &&
        alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

    template <class D>
    static constexpr Ops kInlineOps{
        [](void* s, Args&&... args) -> R {
            return (*std::launder(static_cast<D*>(s)))(std::forward<Args>(args)...);
        },
        [](void* to, void* from) {
            D* f = std::launder(static_cast<D*>(from));
            ::new (to) D(std::move(*f));
            f->~D();
        },
        [](void* s) { std::launder(static_cast<D*>(s))->~D(); }};

    template <class D>
    static constexpr Ops kHeapOps{
        [](void* s, Args&&... args) -> R {
            return (**std::launder(static_cast<D**>(s)))(std::forward<Args>(args)...);
        },
        [](void* to, void* from) { ::new (to) D*(*std::launder(static_cast<D**>(from))); },
        [](void* s) { delete *std::launder(static_cast<D**>(s)); }};

    void Take(Callback& other) {
        if (!other.ops_) return;
        other.ops_->move(storage_, other.storage_);
        ops_ = std::exchange(other.ops_, nullptr);
    }
    void Reset() {
        if (ops_) std::exchange(ops_, nullptr)->destroy(storage_);
    }

    alignas(std::max_align_t) unsigned char storage_[kInlineSize];
    const Ops* ops_ = nullptr;
};

}  // namespace eng
