// The in-memory log: what it keeps, in what order, once it holds more than it keeps.
#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "engine/log/log.h"

namespace {

std::string Line(size_t i) {
    return "line " + std::to_string(i) + ";";
}

class LogTest : public testing::Test {
  protected:
    void SetUp() override {
        eng::SetLogEcho(false);
        eng::ClearLog();
    }
    void TearDown() override { eng::ClearLog(); }
};

TEST_F(LogTest, KeepsTheNewestLinesOldestFirstOnceItWrapsAround) {
    const size_t extra = eng::kLogCapacity + 7;  // round the ring more than once
    for (size_t i = 0; i < eng::kLogCapacity + extra; ++i) {
        if (i % 3 == 0)
            eng::LogError(Line(i));
        else
            eng::LogMessage(Line(i));
    }
    const auto entries = eng::LogEntries();
    ASSERT_EQ(entries.size(), eng::kLogCapacity);
    for (size_t k = 0; k < entries.size(); ++k) {
        const size_t i = k + extra;
        ASSERT_EQ(entries[k].text, Line(i)) << "entry " << k;
        ASSERT_EQ(entries[k].level, i % 3 == 0 ? eng::LogLevel::Error : eng::LogLevel::Message);
    }
    EXPECT_FALSE(eng::LogContains(Line(extra - 1))) << "the oldest lines are gone";
    EXPECT_TRUE(eng::LogContains(Line(extra)));
    EXPECT_TRUE(eng::LogContains(Line(eng::kLogCapacity + extra - 1)));
}

// A long run's report must still list an early error after a message has flooded the log.
TEST_F(LogTest, ErrorsOutliveAFloodOfMessages) {
    eng::LogError("early");
    for (size_t i = 0; i < 2 * eng::kLogCapacity; ++i)
        eng::LogMessage(Line(i));
    eng::LogError("late");
    EXPECT_FALSE(eng::LogContains("early")) << "the entries themselves have moved on";
    EXPECT_EQ(eng::LogErrors(), (std::vector<std::string>{"early", "late"}));

    for (size_t i = 0; i < eng::kLogCapacity + 3; ++i)
        eng::LogError(Line(i));
    const auto errors = eng::LogErrors();
    ASSERT_EQ(errors.size(), eng::kLogCapacity) << "errors are bounded too";
    EXPECT_EQ(errors.front(), Line(3));
    EXPECT_EQ(errors.back(), Line(eng::kLogCapacity + 2));
}

TEST_F(LogTest, ClearingAWrappedLogStartsAFreshOne) {
    for (size_t i = 0; i < eng::kLogCapacity + 5; ++i)
        eng::LogMessage(Line(i));
    eng::ClearLog();
    EXPECT_TRUE(eng::LogEntries().empty());
    eng::LogMessage("first");
    eng::LogError("second");
    const auto entries = eng::LogEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "first");
    EXPECT_EQ(entries[1].text, "second");
    EXPECT_EQ(eng::LogErrors(), std::vector<std::string>{"second"});
}

// A line said on every frame must not flood standard error (or the browser's console), while
// every entry is still kept.
TEST_F(LogTest, EchoesARepeatedLineOnceWithItsCount) {
    testing::internal::CaptureStderr();
    eng::SetLogEcho(true);
    for (int i = 0; i < 500; ++i)
        eng::LogMessage("x < y");
    eng::LogError("x < y");  // the same words at another level are a different line
    eng::LogMessage("done");
    eng::SetLogEcho(false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "x < y\n(the line above came 499 more times)\nerror: x < y\ndone\n");
    EXPECT_EQ(eng::LogEntries().size(), 502u);
}

// The last line of a run, said over and over until the program exits, still gets its count.
TEST_F(LogTest, ARepeatAtTheExitIsCounted) {
    EXPECT_EXIT(
        {
            eng::SetLogEcho(true);
            for (int i = 0; i < 3; ++i)
                eng::LogMessage("arrow points up");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "arrow points up\n\\(the line above came 2 more times\\)\n$");
}

// Listeners hear every line after it is kept, until removed; one that removes itself while it
// is told leaves the others their turn.
TEST_F(LogTest, ListenersHearEachLineUntilTheyAreRemoved) {
    std::vector<std::string> heard;
    int once = 0;
    once = eng::AddLogListener([&](eng::LogLevel, std::string_view line) {
        heard.push_back("once:" + std::string(line));
        eng::RemoveLogListener(once);
    });
    const int every = eng::AddLogListener([&](eng::LogLevel level, std::string_view line) {
        heard.push_back((level == eng::LogLevel::Error ? "error:" : "every:") + std::string(line));
        EXPECT_TRUE(eng::LogContains(line)) << "kept before it is told";
    });
    eng::LogMessage("a");
    eng::LogError("b");
    eng::RemoveLogListener(every);
    eng::LogMessage("c");
    EXPECT_EQ(heard, (std::vector<std::string>{"once:a", "every:a", "error:b"}));
}

}  // namespace
