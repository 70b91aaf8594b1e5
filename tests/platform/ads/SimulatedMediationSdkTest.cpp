// The simulated ad SDK driven by a test world: fill and latency, delivery only from the frame loop,
// the order of a show's events per format, early close, open failures, the rewarded video's retry,
// banner views, seeded repeatability, unsubscribing during dispatch, and start-up.
#include "platform/ads/SimulatedMediationSdk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/TestWorld.h"

using namespace platform::ads;
using testing_support::TestWorld;

namespace {

using Strings = std::vector<std::string>;

// Drives the simulated SDK through its life on a virtual clock and compares the names of the
// events heard with the expected order. A test sets config, makes an SDK attached to the world,
// subscribes, starts it, then loads and shows ads, stepping frames in between because answers come
// from the frame loop. Frames last 0.1 s, so a latency of 1.0 s is ten steps. Loops over formats
// or rates make a new SDK for each case, which drops earlier subscriptions and loaded ads. One
// test at the end of the file checks the event type by itself, without a world.
constexpr AdFormat kFullScreen[] = {AdFormat::Interstitial, AdFormat::RewardedVideo, AdFormat::RewardedInterstitial,
                                    AdFormat::AppOpen};

bool IsRewarded(AdFormat f) {
    return f == AdFormat::RewardedVideo || f == AdFormat::RewardedInterstitial;
}

// Meant for full-screen formats: a banner would fall to the default and get the interstitial. The
// reference belongs to the SDK, so it must not be used after Make has replaced that SDK.
FullScreenAd& AdOf(MediationSdk& sdk, AdFormat f) {
    switch (f) {
        case AdFormat::RewardedVideo:
            return sdk.RewardedVideo();
        case AdFormat::RewardedInterstitial:
            return sdk.RewardedInterstitial();
        case AdFormat::AppOpen:
            return sdk.AppOpen();
        default:
            return sdk.Interstitial();
    }
}

// Round numbers so that frames of 0.1 s land on them.
SimulationConfig QuickConfig() {
    SimulationConfig c;
    c.startLatency = 0.5;
    c.rewardedVideoRetryDelay = 2.0;
    // Fields not named in the initializer take their defaults, so a test that needs another fill
    // rate sets it afterwards.
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::RewardedVideo,
                       AdFormat::RewardedInterstitial, AdFormat::AppOpen})
        c.of(f) = FormatSimulation{.loadLatency = 1.0, .adLength = 3.0, .closeButtonDelay = 1.0};
    return c;
}

class SimulatedSdk : public ::testing::Test {
protected:
    SimulatedSdk() { tw.dt = 0.1f; }

    // Change config before this call; a running SDK is changed through sdk->config(). The
    // assignment destroys the previous SDK first and only then are the logs cleared, so each case
    // starts with nothing heard.
    SimulatedMediationSdk& Make(uint64_t seed = 7) {
        sdk = std::make_unique<SimulatedMediationSdk>(config, seed);
        heard.clear();
        reports.clear();
        sdk->AttachTo(tw.world);
        sdk->SetObserver(
            [this](const AdReport& r) { reports.push_back(std::string(r.format) + "/" + std::string(r.event)); });
        return *sdk;
    }
    // Waits exactly the start latency: 0.5 s is five frames. The check is an EXPECT because an
    // ASSERT needs a function that returns void.
    SimulatedMediationSdk& MakeStarted(uint64_t seed = 7) {
        Make(seed).Start();
        tw.StepSeconds(config.startLatency);
        EXPECT_TRUE(sdk->IsStarted());
        return *sdk;
    }
    // Every event of one full-screen ad, by name, with the error code of failures.
    void Record(FullScreenAd& ad) {
        ad.onLoaded.Subscribe([this] { heard.push_back("loaded"); });
        ad.onLoadFailed.Subscribe([this](const AdError& e) { heard.push_back("load_failed:" + Code(e)); });
        ad.onOpened.Subscribe([this] { heard.push_back("opened"); });
        ad.onOpenFailed.Subscribe([this](const AdError& e) { heard.push_back("open_failed:" + Code(e)); });
        ad.onClosed.Subscribe([this] { heard.push_back("closed"); });
        // The cast gives null for formats that pay no reward, and those have no such event to
        // record.
        if (auto* rewarded = dynamic_cast<RewardedAd*>(&ad))
            rewarded->onRewardEarned.Subscribe([this] { heard.push_back("reward_earned"); });
    }
    static std::string Code(const AdError& e) { return std::to_string(static_cast<int>(e.code)); }
    // Subscribes on every call, so use it once per ad and SDK: a second call would log each event
    // twice. Later uses of the ad go through AdOf or the SDK.
    FullScreenAd& Watched(AdFormat f) {
        Record(AdOf(*sdk, f));
        return AdOf(*sdk, f);
    }
    // A watched ad, loaded; what was heard so far is forgotten.
    FullScreenAd& LoadedAd(AdFormat f) {
        FullScreenAd& ad = Watched(f);
        ad.Load();
        tw.StepSeconds(config.of(f).loadLatency);
        EXPECT_TRUE(ad.IsLoaded());
        heard.clear();
        return ad;
    }

    // Declared before sdk and so destroyed after it: the SDK, when it goes, takes itself out of
    // this world's frame loop.
    TestWorld tw;
    SimulationConfig config = QuickConfig();
    std::unique_ptr<SimulatedMediationSdk> sdk;
    Strings reports;
    Strings heard;
};

const std::string kNoFill = std::to_string(static_cast<int>(AdErrorCode::NoFill));
const std::string kNotLoaded = std::to_string(static_cast<int>(AdErrorCode::NotLoaded));

TEST_F(SimulatedSdk, LoadsAreFilledOrFailByFillRate) {
    for (double fill : {1.0, 0.0})
        for (AdFormat f : kFullScreen) {
            SCOPED_TRACE(std::string(AdFormatName(f)) + " fill " + std::to_string(fill));
            config.of(f).fillRate = fill;
            MakeStarted();
            Watched(f).Load();
            tw.StepSeconds(2.0);
            EXPECT_EQ(heard, (Strings{fill > 0 ? "loaded" : "load_failed:" + kNoFill}));
            EXPECT_EQ(AdOf(*sdk, f).IsLoaded(), fill > 0);
        }
}

TEST_F(SimulatedSdk, LatencyIsCountedOnTheVirtualClock) {
    config.startLatency = 0.5;
    config.interstitial.loadLatency = 1.2;
    Make();
    bool started = false;
    sdk->onStarted.Subscribe([&](bool, const AdError&) { started = true; });
    Record(sdk->Interstitial());
    sdk->Interstitial().Load();  // waits for the start, then takes its own latency
    sdk->Start();
    // The start takes 0.5 s, five frames: not there after four, there after the fifth. The load's
    // 1.2 s run from that moment, so it is still open eleven frames later and answered on the
    // twelfth.
    tw.Step(4);
    EXPECT_FALSE(started);
    tw.Step(1);
    EXPECT_TRUE(started);
    tw.Step(11);
    EXPECT_TRUE(heard.empty());
    tw.Step(1);
    EXPECT_EQ(heard, (Strings{"loaded"}));
}

TEST_F(SimulatedSdk, NothingIsDeliveredInsideTheCallThatCausedIt) {
    config.startLatency = 0.0;
    config.interstitial = FormatSimulation{.fillRate = 0.0, .loadLatency = 0.0};
    config.rewardedVideo = FormatSimulation{.loadLatency = 0.0, .adLength = 1.0, .closeButtonDelay = 0.0};
    // The video stays open at its end, so the closed event below can come only from the call to
    // Close.
    config.autoClose = false;
    Make();
    int started = 0;
    sdk->onStarted.Subscribe([&](bool, const AdError&) { ++started; });
    sdk->Start();
    EXPECT_EQ(started, 0);
    tw.Step();
    EXPECT_EQ(started, 1);

    RewardedVideoAd& video = sdk->RewardedVideo();
    Record(video);
    // Checks both halves of the rule: nothing is heard when the call returns, and exactly the one
    // event after the next frame, even with latencies of zero.
    const auto expectAfterCallThenFrame = [&](const std::function<void()>& call, const std::string& event) {
        heard.clear();
        call();
        EXPECT_TRUE(heard.empty()) << event;
        tw.Step();
        EXPECT_EQ(heard, (Strings{event}));
    };
    expectAfterCallThenFrame([&] { video.Load(); }, "loaded");
    expectAfterCallThenFrame([&] { video.Show(); }, "opened");
    tw.StepSeconds(1.0);  // played to its end: the reward is earned, the close button waits for the viewer
    heard.clear();
    expectAfterCallThenFrame([&] { EXPECT_TRUE(sdk->Close()); }, "closed");
    // The first show used up the loaded video, so showing again without a new load is refused.
    expectAfterCallThenFrame([&] { video.Show(); }, "open_failed:" + kNotLoaded);

    // A handler that asks again at once gets its answer a frame later, not in a loop inside one frame.
    int failures = 0;
    // Each failure loads again at once, giving one failure per frame: three frames, three
    // failures. Were the answer delivered in the same frame, the count would run on to the cap of
    // 10, which ends the loop so that the test fails instead of hanging.
    sdk->Interstitial().onLoadFailed.Subscribe([&](const AdError&) {
        if (++failures < 10) sdk->Interstitial().Load();
    });
    sdk->Interstitial().Load();
    tw.Step(3);
    EXPECT_EQ(failures, 3);
}

TEST_F(SimulatedSdk, ShowRunsOpenedThenRewardThenClosedPerFormat) {
    for (AdFormat f : kFullScreen) {
        SCOPED_TRACE(AdFormatName(f));
        MakeStarted();
        FullScreenAd& ad = LoadedAd(f);
        ad.Show("win_panel");
        EXPECT_FALSE(ad.IsLoaded());  // used up by the show
        tw.Step();
        ASSERT_NE(sdk->showing(), nullptr);
        EXPECT_EQ(sdk->showing()->format, f);
        EXPECT_EQ(sdk->showing()->placement, "win_panel");
        EXPECT_FALSE(sdk->showing()->closeAvailable);
        // Playing time counts from the frame that opened the ad, so progress is 1.5 / 3.0 = 0.5
        // and the close button, due at 1.0 s, is there. Another 1.5 s reaches the end, where the
        // ad closes by itself.
        tw.StepSeconds(1.5);
        ASSERT_NE(sdk->showing(), nullptr);
        EXPECT_TRUE(sdk->showing()->closeAvailable);
        EXPECT_NEAR(sdk->showing()->progress, 0.5, 0.01);
        EXPECT_EQ(heard, (Strings{"opened"}));
        tw.StepSeconds(1.5);
        EXPECT_EQ(sdk->showing(), nullptr);
        EXPECT_EQ(heard,
                  IsRewarded(f) ? (Strings{"opened", "reward_earned", "closed"}) : (Strings{"opened", "closed"}));
    }
}

TEST_F(SimulatedSdk, ClosingBeforeTheEndPaysNoReward) {
    struct Case {
        const char* name;
        bool scripted;  // ScriptNextShow(CloseEarly), or the viewer's Close
    };
    for (const Case& c : {Case{"viewer closes", false}, Case{"scripted early close", true}})
        for (AdFormat f : {AdFormat::RewardedVideo, AdFormat::RewardedInterstitial}) {
            SCOPED_TRACE(std::string(c.name) + " " + AdFormatName(f));
            MakeStarted();
            FullScreenAd& ad = LoadedAd(f);
            // Must come before Show, since the script applies to the next show. It closes the ad
            // without a call to Close.
            if (c.scripted) sdk->ScriptNextShow(ShowScript::CloseEarly);
            ad.Show();
            // The first of the five frames opens the ad, so 0.4 s have played and the button is
            // not due. 0.6 s more make 1.0 s, when Close is accepted; the long wait after that
            // goes past the 3 s length to show that no reward comes late.
            tw.Step(5);
            EXPECT_FALSE(sdk->Close());  // no close button yet
            tw.StepSeconds(0.6);
            if (!c.scripted) {
                EXPECT_TRUE(sdk->Close());
            }
            tw.StepSeconds(5.0);
            EXPECT_EQ(heard, (Strings{"opened", "closed"}));
        }
}

TEST_F(SimulatedSdk, ShowThatCannotOpenReportsOpenFailed) {
    const std::string kShowFailed = std::to_string(static_cast<int>(AdErrorCode::ShowFailed));
    for (AdFormat f : kFullScreen) {
        SCOPED_TRACE(AdFormatName(f));
        MakeStarted();
        FullScreenAd& ad = Watched(f);
        ad.Show();  // nothing loaded
        tw.Step();
        EXPECT_EQ(heard, (Strings{"open_failed:" + kNotLoaded}));

        ad.Load();
        tw.StepSeconds(1.0);
        heard.clear();
        sdk->ScriptNextShow(ShowScript::FailToOpen);
        ad.Show();
        tw.Step();
        EXPECT_EQ(heard, (Strings{"open_failed:" + kShowFailed}));
        EXPECT_FALSE(ad.IsLoaded());
        EXPECT_EQ(sdk->showing(), nullptr);
    }
    // One full-screen ad at a time; the one refused stays loaded.
    MakeStarted();
    LoadedAd(AdFormat::RewardedVideo);
    FullScreenAd& other = LoadedAd(AdFormat::Interstitial);
    // Both shows are asked for in one frame: the first opens, the second is refused. Both ads
    // write to the same log, so it also shows the order.
    sdk->RewardedVideo().Show();
    other.Show();
    tw.Step();
    EXPECT_EQ(heard,
              (Strings{"opened", "open_failed:" + std::to_string(static_cast<int>(AdErrorCode::AlreadyShowing))}));
    EXPECT_TRUE(other.IsLoaded());
}

TEST_F(SimulatedSdk, RewardedVideoRetriesAFailedLoadOnlyWhenAskedTo) {
    for (bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "retry on" : "retry off");
        config.rewardedVideo.fillRate = 0.0;
        MakeStarted();
        sdk->RewardedVideo().SetDelayedRetryOnLoadFailure(retry);
        Watched(AdFormat::RewardedVideo).Load();
        tw.StepSeconds(1.0);
        EXPECT_EQ(heard, (Strings{"load_failed:" + kNoFill}));
        // Changed on the running SDK, so a retry would succeed. The load failed at 1.0 s; a retry
        // starts at 3.0 s and fills at 4.0 s. The checks fall at 2.9 s, too early in either case,
        // and at 4.1 s, when only the retrying SDK has an ad.
        sdk->config().rewardedVideo.fillRate = 1.0;
        tw.StepSeconds(1.9);  // the retry starts 2 s after the failure and takes 1 s
        EXPECT_FALSE(sdk->RewardedVideo().IsLoaded());
        tw.StepSeconds(1.2);
        EXPECT_EQ(sdk->RewardedVideo().IsLoaded(), retry);
        EXPECT_EQ(heard.size(), retry ? 2u : 1u);
    }
}

TEST_F(SimulatedSdk, BannerViewsAreLiveUntilDestroyed) {
    MakeStarted();
    const BannerPosition top{BannerEdge::Top, BannerAlign::Center};
    auto first = sdk->CreateBanner(BannerSize::Adaptive, top);
    int loaded = 0;
    first->onLoaded.Subscribe([&] { ++loaded; });
    first->Load();
    tw.Step();
    first->Destroy();  // before its ad came: no event follows
    auto second = sdk->CreateBanner(BannerSize::Adaptive, top);
    second->onLoaded.Subscribe([&] { ++loaded; });
    second->Load();
    // The handle first still exists, but a destroyed view no longer counts as live, which also
    // makes second number 0 below.
    EXPECT_EQ(sdk->liveBannerCount(), 1u);
    tw.StepSeconds(2.0);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(first->destroyed());
    // Loading a destroyed view does nothing: the count stays at 1 even after twice the latency.
    first->Load();
    tw.StepSeconds(2.0);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(second->IsLoaded());
    EXPECT_EQ(sdk->liveBanner(0).position(), top);

    auto third = sdk->CreateBanner(BannerSize::Standard, {});
    EXPECT_EQ(sdk->liveBannerCount(), 2u);
    second->Destroy();
    third->Destroy();
    EXPECT_EQ(sdk->liveBannerCount(), 0u);
}

// Loads again after every outcome and shows whatever loads, for half a minute; the trace is the
// observer's reports with their frame.
Strings SeededRun(SimulationConfig config, uint64_t seed) {
    for (AdFormat f : kFullScreen)
        config.of(f) = {.fillRate = 0.5,
                        .loadLatency = 0.7,
                        .showFailureRate = 0.3,
                        .earlyCloseRate = 0.3,
                        .adLength = 2.0,
                        .closeButtonDelay = 0.5};
    TestWorld tw;
    tw.dt = 0.1f;
    SimulatedMediationSdk sdk(config, seed);
    sdk.AttachTo(tw.world);
    Strings trace;
    sdk.SetObserver([&](const AdReport& r) {
        trace.push_back(std::to_string(tw.world.time.frameCount) + " " + std::string(r.format) + "/" +
                        std::string(r.event));
    });
    sdk.RewardedVideo().SetDelayedRetryOnLoadFailure(true);
    for (AdFormat f : kFullScreen) {
        FullScreenAd& ad = AdOf(sdk, f);
        // These handlers keep each format going: loaded leads to a show, and a close or a failed
        // open leads to the next load. The ads belong to sdk, so the captured references outlast
        // this loop.
        ad.onLoaded.Subscribe([&ad] { ad.Show(); });
        ad.onOpenFailed.Subscribe([&ad](const AdError&) { ad.Load(); });
        ad.onClosed.Subscribe([&ad] { ad.Load(); });
        // The rewarded video is left out because its own delayed retry, switched on above, loads
        // again after a failure.
        if (f != AdFormat::RewardedVideo) ad.onLoadFailed.Subscribe([&ad](const AdError&) { ad.Load(); });
        ad.Load();
    }
    sdk.Start();
    tw.StepSeconds(60.0);
    return trace;
}

TEST_F(SimulatedSdk, RunsRepeatUnderTheSameSeed) {
    const Strings a = SeededRun(config, 42);
    // Without a long trace the comparisons would prove little: two empty runs are equal too. The
    // frame numbers in it make a shift in timing count as a difference.
    EXPECT_GT(a.size(), 100u);
    EXPECT_EQ(a, SeededRun(config, 42));
    EXPECT_NE(a, SeededRun(config, 43));
}

TEST(AdEvents, UnsubscribingWhileRaisedIsSafe) {
    AdEvent<int> event;
    Strings calls;
    // Declared ahead and captured by reference, because a handler needs ids that exist only once
    // Subscribe has returned.
    SubscriptionId self = 0, third = 0;
    self = event.Subscribe([&](int n) {
        calls.push_back("first " + std::to_string(n));
        event.Unsubscribe(self);  // destroys this very handler's registration while it runs
        event.Unsubscribe(third);
    });
    event.Subscribe([&](int n) {
        calls.push_back("second " + std::to_string(n));
        if (n == 1) event.Subscribe([&](int m) { calls.push_back("late " + std::to_string(m)); });
    });
    third = event.Subscribe([&](int n) { calls.push_back("third " + std::to_string(n)); });
    // The first handler removes itself and the third, which is skipped although its turn was still
    // to come. The second adds a late handler, which is not called in this same raise. The second
    // raise therefore reaches just the second handler and the late one.
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(calls, (Strings{"first 1", "second 1", "second 2", "late 2"}));
}

TEST_F(SimulatedSdk, StartSucceedsOrFailsAndLoadsWaitForIt) {
    const std::string kNotStarted = std::to_string(static_cast<int>(AdErrorCode::NotStarted));
    for (double failure : {0.0, 1.0}) {
        SCOPED_TRACE(failure > 0 ? "fails" : "succeeds");
        config.startFailureRate = failure;
        Make();
        sdk->SetBuildConfig({.enableUserPrivacyDialog = true, .privacyPolicyUrl = "https://example.org/privacy"});
        Strings started;
        sdk->onStarted.Subscribe([&](bool ok, const AdError& e) {
            started.push_back(std::string(ok ? "ok" : "failed") + "/" + Code(e) + "/" + e.ToString());
        });
        // Asked for before the start, so the load is held until the start ends: it then runs its
        // 1.0 s latency, or fails with NotStarted if the start failed.
        Watched(AdFormat::Interstitial).Load();
        sdk->Start();
        tw.StepSeconds(3.0);
        EXPECT_EQ(sdk->IsStarted(), failure == 0.0);
        EXPECT_EQ(started, failure == 0.0 ? Strings{"ok/0/"}
                                          : Strings{"failed/2/code 2: the SDK could not start (simulated failure)"});
        EXPECT_EQ(heard, (Strings{failure == 0.0 ? "loaded" : "load_failed:" + kNotStarted}));
        EXPECT_TRUE(sdk->buildConfig().enableUserPrivacyDialog);
    }
}

TEST_F(SimulatedSdk, TheWorldStepsItUntilDetached) {
    Make().Start();
    tw.StepSeconds(1.0);
    EXPECT_TRUE(sdk->IsStarted());
    sdk->Interstitial().Load();
    // With the load pending, 2 s pass on the world's clock, twice its latency, yet it is not
    // answered: a detached SDK gets no time.
    sdk->Detach();
    tw.StepSeconds(2.0);
    EXPECT_FALSE(sdk->Interstitial().IsLoaded());
    sdk->AttachTo(tw.world);
    sdk.reset();  // a gone SDK leaves the frame loop by itself
    tw.Step();
    EXPECT_EQ(tw.world.frameServices.count(), 0u);
}

}  // namespace
