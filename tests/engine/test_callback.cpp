// Callback: small callables kept in place, large ones on the heap, either one destroyed once
// and moved without copies; empty inputs give an empty callback.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "engine/core/callback.h"

namespace {

// Counts how many of it are alive, so a lost or doubled callable shows.
struct Alive {
    std::shared_ptr<int> count;
    explicit Alive(std::shared_ptr<int> c) : count(std::move(c)) { ++*count; }
    Alive(const Alive& o) : count(o.count) { ++*count; }
    Alive(Alive&& o) noexcept : count(o.count) { ++*count; }
    ~Alive() { --*count; }
};

TEST(Callback, CallsSmallAndLargeCallablesAndKeepsEachAliveExactlyOnce) {
    auto alive = std::make_shared<int>(0);
    int calls = 0;
    {
        eng::Callback<int(int)> small = [a = Alive(alive), &calls](int x) {
            ++calls;
            return x + 1;
        };
        std::array<double, 8> big{};  // past the inline room
        eng::Callback<int(int)> large = [a = Alive(alive), big, &calls](int x) mutable {
            big[0] += 1;
            ++calls;
            return x + static_cast<int>(big[0]);
        };
        EXPECT_EQ(*alive, 2);
        EXPECT_EQ(small(1), 2);
        EXPECT_EQ(large(1), 2);
        EXPECT_EQ(large(1), 3) << "a mutable callable keeps its own state";

        eng::Callback<int(int)> moved = std::move(small);
        EXPECT_FALSE(small);
        EXPECT_EQ(moved(5), 6);
        moved = std::move(large);
        EXPECT_EQ(*alive, 1) << "the callable replaced by an assignment is gone";
        EXPECT_EQ(moved(0), 3);
        moved = nullptr;
        EXPECT_FALSE(moved);
        EXPECT_EQ(*alive, 0);
    }
    EXPECT_EQ(*alive, 0);
    EXPECT_EQ(calls, 5);
}

TEST(Callback, AnEmptyFunctionOrNullPointerGivesAnEmptyCallback) {
    EXPECT_FALSE(eng::Callback<void()>());
    EXPECT_FALSE(eng::Callback<void()>(nullptr));
    EXPECT_FALSE(eng::Callback<void()>(std::function<void()>()));
    void (*none)() = nullptr;
    EXPECT_FALSE(eng::Callback<void()>(none));
    int n = 0;
    eng::Callback<void()> wrapped(std::function<void()>([&n] { ++n; }));
    ASSERT_TRUE(wrapped);
    wrapped();
    EXPECT_EQ(n, 1);
}

}  // namespace
