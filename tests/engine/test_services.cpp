// The local advertising and analytics services and the audio mixer: notifications made on the
// worker thread and run on the main thread in due order, seeded fills, the overlay's life, the
// analytics lines, and muting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/audio/synth.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/services/dispatcher.h"
#include "engine/services/local_ads.h"
#include "engine/services/local_analytics.h"
#include "engine/services/services_system.h"
#include "engine/ui/ui_system.h"

namespace {

using eng::ads::AdFormat;
using eng::ads::LocalAdService;
using eng::ads::LocalAdSettings;

// Each post has two stages: the outer function runs on the worker and returns the handler, which
// Deliver then runs on the calling thread. The test records the thread of both stages and the
// order of the handlers.
TEST(DispatcherTest, MadeOnTheWorkerRunOnTheMainThreadInDueOrder) {
    eng::services::Dispatcher dispatcher;
    const auto main = std::this_thread::get_id();
    std::vector<std::thread::id> producers;
    std::vector<std::string> ran;
    bool offMain = true;
    // A std::function rather than auto, because the handler of "b" calls post again by name. The
    // name is captured by copy, since both stages run after this call's own parameter may be gone.
    std::function<void(double, std::string)> post = [&](double due, std::string name) {
        dispatcher.Post(due, [&, name] {
            producers.push_back(std::this_thread::get_id());  // the worker runs one at a time
            return [&, name] {
                offMain = offMain && std::this_thread::get_id() == main;
                ran.push_back(name);
                // Posted by a handler: waits for the next delivery, even when already due.
                if (name == "b") post(0, "late");
            };
        });
    };
    post(2, "c");
    post(1, "a");
    post(1, "b");
    // The earliest post is due at 1, so a delivery at 0.5 runs nothing.
    dispatcher.Deliver(0.5);
    EXPECT_TRUE(ran.empty());
    // "c" was posted first but is due at 2, so it comes last; "a" and "b" are both due at 1 and
    // keep the order they were posted in. "late" has a due time of 0 and still misses this call.
    dispatcher.Deliver(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    dispatcher.Deliver(2);
    EXPECT_EQ(ran.back(), "late");
    EXPECT_TRUE(offMain);
    // All four handlers have run by now, so no producer is still adding to the list while it is
    // read here.
    for (auto id : producers)
        EXPECT_EQ(id, dispatcher.WorkerThread());
    EXPECT_NE(dispatcher.WorkerThread(), main);
}

// Loads `n` advertisements one after another and lists which filled.
std::vector<bool> Fills(uint64_t seed, int n) {
    LocalAdService service(LocalAdSettings{0.5f, 1.0f, 5.0f, seed});
    eng::World world;
    std::vector<bool> filled;
    for (int i = 0; i < n; ++i) {
        auto ad = service.Create(AdFormat::Interstitial, "unit");
        ad->onLoaded = [&] { filled.push_back(true); };
        ad->onFailedToLoad = [&] { filled.push_back(false); };
        // Brings the service's clock to the start of this round before Load, so that the latency
        // of 1.0 counts from there. For i = 3 the load starts at 6.0, is still unanswered at 6.9
        // and is answered at 7.0.
        service.Tick(world, i * 2.0, 0);
        ad->Load({});
        service.Tick(world, i * 2.0 + 0.9, 0);
        // Each earlier round added one answer, so a size of i means this one has none yet.
        EXPECT_EQ(filled.size(), static_cast<size_t>(i)) << "not before its latency";
        service.Tick(world, i * 2.0 + 1.0, 0);
    }
    return filled;
}

TEST(LocalAdsTest, FillsFollowTheServicesOwnSeededSequence) {
    const std::vector<bool> a = Fills(11, 24);
    ASSERT_EQ(a.size(), 24u);
    // The second call builds a new service, so equal lists show that the draws depend on the seed
    // and not on what another service drew before.
    EXPECT_EQ(a, Fills(11, 24));
    EXPECT_NE(a, Fills(12, 24));
    EXPECT_NE(std::count(a.begin(), a.end(), true), 0);
    EXPECT_NE(std::count(a.begin(), a.end(), false), 0);
}

TEST(LocalAdsTest, ARewardedAdCountsDownRewardsThenCloses) {
    eng::Input::SetScreenSize(540, 960);
    eng::World world;
    LocalAdService service(LocalAdSettings{1.0f, 0.0f, 3.0f, 1});
    std::vector<std::string> said;
    auto ad = service.Create(AdFormat::Rewarded, "unit");
    ad->onLoaded = [&] { said.push_back("loaded"); };
    ad->onUserEarnedReward = [&] { said.push_back("earned"); };
    ad->onClosed = [&] { said.push_back("closed"); };
    ad->Load({});
    // With no latency the load is answered by the first tick, even at the time it was asked for.
    service.Tick(world, 0, 0);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded());
    ASSERT_TRUE(eng::ui::LocateWidget("AdSkip"));
    EXPECT_FALSE(eng::ui::LocateWidget("AdClose")) << "no close before the reward";
    // Asked for too early, this has no effect: "closed" is still missing from the list after the
    // ticks below.
    service.Close();
    // Four steps of one second outlast the countdown of 3. The list checked next holds a single
    // "earned" and no "closed", so the extra second neither repeats the reward nor closes the
    // advertisement.
    for (int i = 1; i <= 4; ++i)
        service.Tick(world, i, 1.0f);
    EXPECT_EQ(said, (std::vector<std::string>{"loaded", "earned"}));
    ASSERT_TRUE(eng::ui::LocateWidget("AdClose"));
    // Released the moment it showed, it still tells its owner it closed.
    ad->Release();
    service.Close();
    service.Tick(world, 5, 0);
    EXPECT_EQ(said.back(), "closed");
    EXPECT_FALSE(service.Showing());
    EXPECT_FALSE(eng::ui::LocateWidget("AdClose"));
}

TEST(LocalAdsTest, ASkippedRewardedAdClosesWithoutItsReward) {
    eng::World world;
    LocalAdService service(LocalAdSettings{1.0f, 0.0f, 3.0f, 1});
    std::vector<std::string> said;
    auto ad = service.Create(AdFormat::Rewarded, "unit");
    ad->onUserEarnedReward = [&] { said.push_back("earned"); };
    ad->onClosed = [&] { said.push_back("closed"); };
    ad->Load({});
    service.Tick(world, 0, 0);
    ad->Show();
    service.Tick(world, 1, 1.0f);
    service.Skip();
    // One second before the skip and four after it make 5, past the countdown of 3: a countdown
    // still running would have given the reward here.
    service.Tick(world, 5, 4.0f);
    EXPECT_EQ(said, (std::vector<std::string>{"closed"}));
}

TEST(LocalAnalyticsTest, LinesAreAppendedAndAFailedStartIsReportedOnTheMainThread) {
    const auto file = std::filesystem::temp_directory_path() / "dusk_analytics_test" / "a.jsonl";
    // The service appends to its file, so lines left by an earlier run would upset the count
    // below.
    std::filesystem::remove_all(file.parent_path());
    for (bool fail : {false, true}) {
        eng::analytics::LocalAnalyticsService service(file, fail);
        // A fixed time lets the whole line be compared, not just parts of it.
        service.timestamp = [] { return std::string("T"); };
        bool done = false;
        service.Initialize([&] { done = true; }, nullptr);
        EXPECT_FALSE(done) << "reported at the next delivery";
        service.Deliver(0);
        // The callback says that the start has ended, not that it worked: it runs in the failing
        // pass too, and IsInitialized tells the two apart.
        EXPECT_TRUE(done);
        EXPECT_EQ(service.IsInitialized(), !fail);
        service.LogEvent("EndGame", 2.5f, {{"TimeInSeconds", 2.5f}});
    }
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    // Objects compare by content, whatever the order of their keys. 2.5 is exact in binary, so the
    // float given to LogEvent can equal the number parsed here.
    EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"time": "T", "kind": "event", "name": "EndGame",
                                                  "value": 2.5, "params": {"TimeInSeconds": 2.5}})"));
    std::filesystem::remove_all(file.parent_path());
}

TEST(MixerTest, AMutedSourceIsSilentAndPicksUpWhereItWouldBe) {
    eng::World world;
    auto tone = std::make_shared<eng::audio::AudioClip>(
        eng::audio::Render("tone", {{69, 4, 0.5f}}, 60, {eng::audio::Wave::Sine}));
    auto* source = world.CreateObject("source")->AddComponent<eng::AudioSource>();
    source->clip = tone;
    source->Play();
    std::vector<float> out(512);
    eng::audio::Mixer& mixer = eng::audio::Mixer::Get();
    mixer.Render(out.data(), 512);
    EXPECT_GT(mixer.LastPeak(), 0.1f);
    source->SetMute(true);
    mixer.Render(out.data(), 512);  // the limiter's look-ahead lets its last 64 samples out
    // LastPeak is read after this second block because the first may still carry the tail from
    // before the mute; 64 samples are well within its 512.
    mixer.Render(out.data(), 512);
    EXPECT_EQ(mixer.LastPeak(), 0.0f);
    source->SetMute(false);
    // The source is not played again after the mute, so the tune has to be still running. The
    // one-shot adds the same tone to it, hence a higher bound than the 0.1 asked of the tune
    // alone.
    source->PlayOneShot(tone);
    mixer.Render(out.data(), 512);
    EXPECT_GT(mixer.LastPeak(), 0.5f) << "the effect sums over the tune";
}

}  // namespace
