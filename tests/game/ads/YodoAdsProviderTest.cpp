// YodoAdsProvider over the simulated SDK: what it subscribes and asks at start-up, every event's log line
// and effect, the rewarded formats, the interstitial's callbacks, the app-open rules, the banner view,
// the privacy links, rewards that must never be paid twice, and a provider without an SDK.
#include "game/ads/YodoAdsProvider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "YodoRig.h"

using namespace snackline;
using namespace platform::ads;
using testing_support::Strings;
using testing_support::YodoRig;
using Account = AdsManager::Account;

namespace {

// The log text expected for kNoFill: its code, 3, then its message. The two constants repeat the
// same message and must change together, or every failure case in the event test stops matching.
const std::string kNoFillText = "code 3: no ad available (no fill)";
const AdError kNoFill{AdErrorCode::NoFill, "no ad available (no fill)"};

// Handed to Build or Running, which let a test change the manager's settings before the provider
// is enabled and reads them.
void WithAppOpen(AdsManager& m) {
    m.enableYodoAppOpenAD = true;
}

// Each case is checked in three stages: right after Build, with no game time passed; after kStart,
// when the SDK has reported that it started; and after a second Initialize.
TEST(YodoStartUp, SubscribesAtEnableThenStartsAndRequestsInOrder) {
    struct Case {
        const char* label;
        AdsManager::GameBanner banner;
        bool appOpen;
        Strings afterStart;
    };
    // The two cases turn both settings round at once. An automatic banner puts its create and load
    // at the head of the sequence, and the app-open ad puts its load at the end; the three loads
    // between them stay the same.
    const std::vector<Case> cases = {
        {"banner on its own, no app-open",
         AdsManager::GameBanner::AutoInitialize,
         false,
         {"banner/create", "banner/load", "interstitial/load", "rewarded_video/load", "rewarded_interstitial/load"}},
        {"banner on request, app-open on",
         AdsManager::GameBanner::ManualInitialize,
         true,
         {"interstitial/load", "rewarded_video/load", "rewarded_interstitial/load", "app_open/load"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        YodoRig rig;
        rig.Build([&](AdsManager& m) {
            m.gameBanner = c.banner;
            m.enableYodoAppOpenAD = c.appOpen;
        });
        ASSERT_NE(rig.provider, nullptr);
        // The whole list is compared, so this also proves that no other format is asked for before
        // the SDK has started.
        EXPECT_EQ(rig.reports, (Strings{"rewarded_interstitial/load", "sdk/start"}))
            << "the rewarded interstitial is asked for when enabled, before the SDK starts";
        // One event stands for each format's subscriptions. The count has to be exactly 1: with 0
        // the event would be missed, and with 2 each raise would run the provider's handler twice.
        EXPECT_EQ(rig.sdk->RewardedVideo().onRewardEarned.handlerCount(), 1u);
        EXPECT_EQ(rig.sdk->RewardedInterstitial().onRewardEarned.handlerCount(), 1u);
        EXPECT_EQ(rig.sdk->Interstitial().onClosed.handlerCount(), 1u);
        EXPECT_EQ(rig.sdk->AppOpen().onClosed.handlerCount(), 0u) << "app-open handlers come with its first load";
        EXPECT_TRUE(rig.sdk->buildConfig().enableUserPrivacyDialog);
        // The case leaves the account settings at their defaults, so the default link is expected
        // here. ThePolicyLinkFollowsTheAccount covers the other choices.
        EXPECT_EQ(rig.sdk->buildConfig().privacyPolicyUrl, PrivacyPolicyLinks{}.orvalle);
        EXPECT_EQ(rig.sdk->buildConfig().userAgreementUrl, "");

        // The mark and the cleared reports leave out what Build caused, so the checks below see
        // the start sequence alone.
        const size_t logFrom = rig.LogMark();
        rig.reports.clear();
        rig.tw.StepSeconds(YodoRig::kStart);
        EXPECT_EQ(rig.reports.front(), "sdk/started");
        // The started report is checked by itself above and skipped here; everything after it must
        // match in this order. The rewarded interstitial is in the list again although it was
        // already asked for at enabling.
        EXPECT_EQ(Strings(rig.reports.begin() + 1, rig.reports.end()), c.afterStart);
        // The first line ends in "error: " with nothing behind it, because a successful start has
        // no error to print. The trailing space is part of the expected text.
        EXPECT_EQ(rig.LogSince(logFrom), (Strings{"I:[SimAds] NoCode OnSdkInitializedEvent, success:True, error: ",
                                                  "I:[SimAds] NoCode The initialization has succeeded"}));
        // The app-open handlers were not there before the start. They appear only where the
        // setting is on, because the first load adds them.
        EXPECT_EQ(rig.sdk->AppOpen().onClosed.handlerCount(), c.appOpen ? 1u : 0u);

        // A second Initialize applies the configuration again but does not restart the SDK.
        rig.reports.clear();
        rig.provider->Initialize();
        // A second of game time lets a request that only goes out in a later frame show up before
        // the counts are read.
        rig.tw.StepSeconds(1.0);
        EXPECT_EQ(rig.Reported("sdk/start"), 0);
        EXPECT_EQ(rig.sdk->onStarted.handlerCount(), 1u);
    }
}

// A failed start leaves the provider alive but idle: two log lines, no banner, and no first loads,
// apart from the rewarded interstitial that was requested before the outcome was known.
TEST(YodoStartUp, AFailedStartIsLoggedAndNothingOfTheStartSequenceFollows) {
    YodoRig rig;
    // A rate of 1.0 makes the start fail. It has to be set before Build, because the provider asks
    // the SDK to start while it is being built.
    rig.sdk->config().startFailureRate = 1.0;
    rig.Build(WithAppOpen);
    const size_t logFrom = rig.LogMark();
    rig.tw.StepSeconds(10.0);
    const Strings log = rig.LogSince(logFrom);
    // An ASSERT, not an EXPECT, since the next lines index the first two entries and would read
    // past the end of a shorter log.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0],
              "I:[SimAds] NoCode OnSdkInitializedEvent, success:False, error: code 2: the SDK could not start "
              "(simulated failure)");
    EXPECT_EQ(log[1], "I:Failed to Initialize  Yodo AD");
    EXPECT_EQ(rig.Reported("sdk/start"), 1) << "not started again";
    EXPECT_EQ(rig.sdk->liveBannerCount(), 0u);
    // These are the requests that follow a good start. The app-open ad is switched on for this
    // rig, so its absence comes from the failed start and not from the setting. The rewarded
    // interstitial is left out because it was already asked for at enabling.
    for (const char* never : {"interstitial/load", "rewarded_video/load", "app_open/load", "banner/create"})
        EXPECT_EQ(rig.Reported(never), 0) << never;
    // Only the rewarded interstitial asked for at enabling keeps asking, as its load failures say to.
    for (size_t i = 2; i < log.size(); ++i)
        EXPECT_EQ(log[i].rfind("I:[Yodo1 Mas] OnRewardedInterstitialAdLoadFailedEvent", 0), 0u) << log[i];
    EXPECT_FALSE(rig.manager->IsRewardReadyAvailable());
}

// The test plays the SDK's part: each case raises one event on the simulated SDK's objects and reads
// the log line the provider writes and what follows: requests to the SDK, callbacks paid, flags set.
TEST(YodoEvents, EachEventLogsItsLineAndHasItsEffect) {
    // Both lists are compared whole, so an empty one demands that nothing was logged or that
    // nothing followed. An effect is an SDK report, a payment as "paid name:text", the banner flag
    // or a pending delayed call.
    struct Case {
        const char* label;
        std::function<void(YodoRig&)> setup;  // before the event; may be empty
        std::function<void(YodoRig&)> raise;
        Strings log;
        Strings effects;
    };
    // Makes a setup step that waits until the first ads have loaded and then shows one, so that
    // the provider holds callbacks the raised event can pay. The failing ASSERT leaves only this
    // lambda, not the whole test.
    const auto loadedAndShown = [](bool rewarded) {
        return [rewarded](YodoRig& r) {
            r.tw.StepSeconds(YodoRig::kLoad);
            if (rewarded)
                ASSERT_TRUE(r.provider->ShowRewardedAd(r.Pay("rewarded"), r.Pay("skipped"), r.Pay("failed")));
            else
                ASSERT_TRUE(r.provider->ShowInterstitial(r.Pay("interstitial"), r.Pay("skipped"), r.Pay("failed")));
        };
    };
    // Short ways to one format's object on the SDK of the rig passed in. They take the rig as an
    // argument because every case builds its own.
    const auto i = [](YodoRig& r) -> FullScreenAd& { return r.sdk->Interstitial(); };
    const auto v = [](YodoRig& r) -> RewardedAd& { return r.sdk->RewardedVideo(); };
    const auto ri = [](YodoRig& r) -> RewardedAd& { return r.sdk->RewardedInterstitial(); };
    const auto ao = [](YodoRig& r) -> FullScreenAd& { return r.sdk->AppOpen(); };
    const std::string y = "I:[Yodo1 Mas] ";
    const std::string failed = " event received with error: " + kNoFillText;
    // Formats react differently to a failed load. The interstitial waits before it asks again, the
    // rewarded interstitial asks at once, and the video and the app-open ad show no new request. A
    // failed opening is followed by a new load for all but the app-open ad, and a close is
    // followed by one for all four.
    const std::vector<Case> cases = {
        {"interstitial loaded",
         {},
         [&](YodoRig& r) { i(r).onLoaded.Raise(); },
         {y + "OnInterstitialAdLoadedEvent event received"},
         {}},
        {"interstitial load failed",
         {},
         [&](YodoRig& r) { i(r).onLoadFailed.Raise(kNoFill); },
         {y + "OnInterstitialAdLoadFailedEvent" + failed},
         {"interstitial load again later"}},
        {"interstitial opened",
         {},
         [&](YodoRig& r) { i(r).onOpened.Raise(); },
         {y + "OnInterstitialAdOpenedEvent event received"},
         {}},
        {"interstitial open failed",
         {},
         [&](YodoRig& r) { i(r).onOpenFailed.Raise(kNoFill); },
         {y + "OnInterstitialAdOpenFailedEvent" + failed},
         {"interstitial/load"}},
        {"interstitial closed",
         loadedAndShown(false),
         [&](YodoRig& r) { i(r).onClosed.Raise(); },
         {y + "OnInterstitialAdClosedEvent event received"},
         {"interstitial/load", "paid interstitial:"}},
        {"video loaded",
         {},
         [&](YodoRig& r) { v(r).onLoaded.Raise(); },
         {y + "OnRewardAdLoadedEvent event received"},
         {}},
        {"video load failed",
         {},
         [&](YodoRig& r) { v(r).onLoadFailed.Raise(kNoFill); },
         {y + "OnRewardAdLoadFailedEvent" + failed},
         {}},
        {"video opened",
         {},
         [&](YodoRig& r) { v(r).onOpened.Raise(); },
         {y + "OnRewardAdOpenedEvent event received"},
         {}},
        {"video open failed",
         {},
         [&](YodoRig& r) { v(r).onOpenFailed.Raise(kNoFill); },
         {y + "OnRewardAdOpenFailedEvent" + failed},
         {"rewarded_video/load"}},
        {"video closed",
         {},
         [&](YodoRig& r) { v(r).onClosed.Raise(); },
         {y + "OnRewardAdClosedEvent event received"},
         {"rewarded_video/load"}},
        {"video reward",
         loadedAndShown(true),
         [&](YodoRig& r) { v(r).onRewardEarned.Raise(); },
         {y + "OnRewardAdEarnedEvent event received"},
         {"paid rewarded:Reward received", "OnRewardAdClose in 1 s"}},
        {"rewarded interstitial loaded",
         {},
         [&](YodoRig& r) { ri(r).onLoaded.Raise(); },
         {y + "OnRewardedInterstitialAdLoadedEvent event received"},
         {}},
        {"rewarded interstitial load failed",
         {},
         [&](YodoRig& r) { ri(r).onLoadFailed.Raise(kNoFill); },
         {y + "OnRewardedInterstitialAdLoadFailedEvent" + failed},
         {"rewarded_interstitial/load"}},
        {"rewarded interstitial opened",
         {},
         [&](YodoRig& r) { ri(r).onOpened.Raise(); },
         {y + "OnRewardedInterstitialAdOpenedEvent event received"},
         {}},
        {"rewarded interstitial open failed",
         {},
         [&](YodoRig& r) { ri(r).onOpenFailed.Raise(kNoFill); },
         {y + "OnRewardedInterstitialAdOpenFailedEvent" + failed},
         {"rewarded_interstitial/load"}},
        {"rewarded interstitial closed",
         {},
         [&](YodoRig& r) { ri(r).onClosed.Raise(); },
         {y + "OnRewardedInterstitialAdClosedEvent event received"},
         {"rewarded_interstitial/load"}},
        {"rewarded interstitial reward",
         loadedAndShown(true),
         [&](YodoRig& r) { ri(r).onRewardEarned.Raise(); },
         {y + "OnRewardedInterstitialAdEarnedEvent event received"},
         {"paid rewarded:Reward received", "OnRewardAdClose in 1 s"}},
        {"app-open loaded: the launch ad",
         {},
         [&](YodoRig& r) { ao(r).onLoaded.Raise(); },
         {y + "OnAppOpenAdLoadedEvent event received"},
         {"app_open/show"}},
        {"app-open loaded after the launch ad",
         [&](YodoRig& r) { ao(r).onLoaded.Raise(); },
         [&](YodoRig& r) { ao(r).onLoaded.Raise(); },
         {},
         {}},
        {"app-open load failed",
         {},
         [&](YodoRig& r) { ao(r).onLoadFailed.Raise(kNoFill); },
         {y + "OnAppOpenAdLoadFailedEvent" + failed},
         {}},
        {"app-open opened",
         {},
         [&](YodoRig& r) { ao(r).onOpened.Raise(); },
         {y + "OnAppOpenAdOpenedEvent event received"},
         {}},
        {"app-open open failed",
         {},
         [&](YodoRig& r) { ao(r).onOpenFailed.Raise(kNoFill); },
         {y + "OnAppOpenAdOpenFailedEvent" + failed},
         {}},
        {"app-open closed",
         {},
         [&](YodoRig& r) { ao(r).onClosed.Raise(); },
         {y + "OnAppOpenAdClosedEvent event received"},
         {"app_open/load"}},
        {"banner loaded",
         {},
         [&](YodoRig& r) { r.sdk->liveBanner(0).onLoaded.Raise(); },
         {"I:Banner Ad Loaded"},
         {"checkAdBannerLoaded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        YodoRig rig;
        rig.Build(WithAppOpen);
        // Time stops here on purpose. If the loads finished, the simulated SDK would raise events
        // of its own, and the launch ad would already be on screen before the case raises its
        // event.
        rig.tw.StepSeconds(YodoRig::kStart);  // started; the first loads are on their way
        if (c.setup) c.setup(rig);
        // Marked after the setup, so that the lines and requests of loading and showing an ad are
        // not taken for effects of the raised event.
        const size_t logFrom = rig.LogMark(), reportsFrom = rig.reports.size();
        rig.paid.clear();
        // The flag counts as an effect only if it changes from false to true during the raise.
        const bool bannerLoadedBefore = rig.manager->checkAdBannerLoaded;
        // No frame is stepped between the raise and the checks, so what is seen is what the
        // handlers do within the call itself. Work they put off shows only as a pending call.
        c.raise(rig);
        EXPECT_EQ(rig.LogSince(logFrom), c.log);
        // The list is put together by kind, not by time: SDK reports first, then payments, the
        // banner flag and pending calls. For "interstitial closed" the load before the payment
        // therefore says nothing about which came first.
        Strings effects = rig.ReportsSince(reportsFrom);
        for (const std::string& p : rig.paid) effects.push_back("paid " + p);
        if (rig.manager->checkAdBannerLoaded && !bannerLoadedBefore) effects.push_back("checkAdBannerLoaded");
        // This only proves that the call is pending. That it comes about a second after the reward
        // is tested by the app-open cases, which look 0.5 s and 1.125 s after one.
        if (rig.provider->IsInvoking("OnRewardAdClose")) effects.push_back("OnRewardAdClose in 1 s");
        if (rig.provider->IsInvoking(YodoAdsProvider::kRetryInterstitialLoad))
            effects.push_back("interstitial load again later");
        EXPECT_EQ(effects, c.effects);
    }
}

// Sets which of the two rewarded formats can fill and checks that the provider and the manager
// agree on availability, which format then goes on screen, and that either one pays the same text.
TEST(YodoRewarded, TheRewardedInterstitialIsPreferredAndTheVideoServesAlone) {
    struct Case {
        const char* label;
        // Chance that a load fills: 1.0 always gives an ad, 0.0 never does, so no case depends on
        // luck.
        double interstitialFill, videoFill;
        bool available;
        const char* shown;  // the format on screen, or null
    };
    const std::vector<Case> cases = {
        {"both loaded", 1.0, 1.0, true, "rewarded_interstitial"},
        {"only the video loaded", 0.0, 1.0, true, "rewarded_video"},
        {"only the rewarded interstitial loaded", 1.0, 0.0, true, "rewarded_interstitial"},
        {"nothing loaded", 0.0, 0.0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        YodoRig rig;
        // Set before Running, because the first rewarded interstitial load is requested as soon as
        // the provider is enabled.
        rig.sdk->config().rewardedInterstitial.fillRate = c.interstitialFill;
        rig.sdk->config().rewardedVideo.fillRate = c.videoFill;
        rig.Running();
        EXPECT_EQ(rig.provider->CheckRewardIsAvailable(), c.available);
        EXPECT_EQ(rig.manager->IsRewardReadyAvailable(), c.available);
        const size_t logFrom = rig.LogMark();
        rig.manager->ShowRewardAd(rig.Pay("reward"));
        // The log stays empty in the refused case too: with nothing loaded, the request passes
        // without a line.
        EXPECT_EQ(rig.LogSince(logFrom), Strings{}) << "nothing is logged";
        rig.tw.Step();
        ASSERT_EQ(rig.sdk->showing() != nullptr, c.shown != nullptr);
        // With nothing loaded there is no ad to name or to wait for, so the case ends here.
        if (!c.shown) continue;
        EXPECT_STREQ(AdFormatName(rig.sdk->showing()->format), c.shown);
        rig.UntilNoAdShowing();
        EXPECT_EQ(rig.paid, Strings{"reward:Reward received"});
    }
}

// Through the simulation: the first video is closed as soon as it can be, the second is watched.
TEST(YodoRewarded, AVideoClosedEarlyPaysNothingAndALaterWatchedOnePaysOnce) {
    YodoRig rig;
    // Without a rewarded interstitial the provider falls back on the video, the format this test
    // wants on screen.
    rig.sdk->config().rewardedInterstitial.fillRate = 0.0;
    rig.Running();
    // The script holds for one show only, so the second video below runs to its end and earns its
    // reward.
    rig.sdk->ScriptNextShow(ShowScript::CloseEarly);
    rig.manager->ShowRewardAd(rig.Pay("first"));
    rig.UntilNoAdShowing();
    EXPECT_TRUE(rig.paid.empty());
    EXPECT_EQ(rig.Reported("rewarded_video/closed"), 1);
    rig.tw.StepSeconds(YodoRig::kLoad);  // the close asked for the next video
    ASSERT_TRUE(rig.manager->IsRewardReadyAvailable());
    rig.manager->ShowRewardAd(rig.Pay("second"));
    rig.UntilNoAdShowing();
    // Waits past the delayed call that follows a reward by about a second, so that a payment made
    // there by mistake would be caught below.
    rig.tw.StepSeconds(2.0);
    // The list covers both shows. "first" must be missing altogether: its callback may not be kept
    // and paid when the second video earns its reward.
    EXPECT_EQ(rig.paid, Strings{"second:Reward received"});
}

// Whatever the SDK sends after one rewarded show, and in whatever order, the reward is paid once.
TEST(YodoRewarded, NoRewardIsPaidTwiceWhateverOrderTheEventsCome) {
    // The format and the event that the test raises by hand, on top of whatever the simulated ad
    // raises itself.
    enum Event { VideoReward, InterstitialReward, VideoClosed, InterstitialClosed };
    struct Case {
        const char* label;
        std::vector<Event> events;
    };
    // Every order ends in one payment. In "reward after close" the close comes first and may not
    // throw the callback away: the reward behind it still pays, and the next one finds nothing
    // left to pay.
    const std::vector<Case> cases = {
        {"two rewards for one show", {InterstitialReward, InterstitialReward}},
        {"reward, close, reward", {InterstitialReward, InterstitialClosed, InterstitialReward}},
        {"reward after close", {InterstitialClosed, InterstitialReward, InterstitialReward}},
        {"both formats report a reward", {InterstitialReward, VideoReward, VideoClosed, InterstitialClosed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        YodoRig rig;
        rig.Running();
        // One show hands over one callback. All rewards raised below compete for it, whichever
        // format reports them.
        rig.manager->ShowRewardAd(rig.Pay("reward"));
        for (Event e : c.events) {
            switch (e) {
                case VideoReward:
                    rig.sdk->RewardedVideo().onRewardEarned.Raise();
                    break;
                case InterstitialReward:
                    rig.sdk->RewardedInterstitial().onRewardEarned.Raise();
                    break;
                case VideoClosed:
                    rig.sdk->RewardedVideo().onClosed.Raise();
                    break;
                case InterstitialClosed:
                    rig.sdk->RewardedInterstitial().onClosed.Raise();
                    break;
            }
            // Gives each event a frame of its own, so that work put off to the next frame is done
            // before the next event arrives.
            rig.tw.Step();
        }
        rig.UntilNoAdShowing();  // and the simulated ad's own reward at its end
        EXPECT_EQ(rig.paid, Strings{"reward:Reward received"});
    }
}

// A second show request while an interstitial is on screen is refused and asks for a load, but
// must leave the callbacks of the running ad in place.
TEST(YodoInterstitial, NotCachedLoadsAndKeepsTheCallbacksOfTheAdOnScreen) {
    YodoRig rig;
    rig.Running();
    rig.manager->ShowInterstitial(rig.Pay("first"));
    ASSERT_NE(rig.sdk->showing(), nullptr);
    const size_t logFrom = rig.LogMark(), reportsFrom = rig.reports.size();
    // The ad on screen no longer counts as available, although the SDK is still showing it.
    EXPECT_FALSE(rig.provider->CheckInterstitialIsAvailable());
    // "second" must never appear in the paid list. If the refused request stored its callback, the
    // close of the first ad would pay the wrong caller.
    EXPECT_FALSE(rig.provider->ShowInterstitial(rig.Pay("second"), {}, {}));
    EXPECT_EQ(rig.LogSince(logFrom), Strings{"I:[SimAds] NoCode Interstitial ad has not been cached."});
    EXPECT_EQ(rig.ReportsSince(reportsFrom), Strings{"interstitial/load"});
    rig.UntilNoAdShowing();
    EXPECT_EQ(rig.paid, Strings{"first:"}) << "the empty text, once, to the callbacks of the shown ad";
    // Callbacks are used up by the close that pays them, so a repeated close event has nothing to
    // pay.
    rig.sdk->Interstitial().onClosed.Raise();  // a second close without a new show
    EXPECT_EQ(rig.paid, Strings{"first:"});
    rig.tw.StepSeconds(YodoRig::kLoad);
    EXPECT_TRUE(rig.manager->CheckInterstitialIsLoaded()) << "the refused request started the load";
}

// Callers show a full-screen ad only after asking whether one is loaded, so a format the provider does
// not load again by itself is gone for the rest of the run after its first show. Each case shows three in
// a row through the manager, as the game does, and each show ends in the scripted way.
TEST(YodoFullScreen, HoweverAShowEndsTheNextOneIsLoaded) {
    struct Case {
        const char* label;
        bool interstitial;  // else rewarded (the rewarded interstitial: the video never fills)
        ShowScript script;
        const char* ending;  // the SDK's report of how each show ended
    };
    const std::vector<Case> cases = {
        {"interstitial watched", true, ShowScript::AsConfigured, "interstitial/closed"},
        {"interstitial closed early", true, ShowScript::CloseEarly, "interstitial/closed"},
        {"interstitial failed to open", true, ShowScript::FailToOpen, "interstitial/open_failed"},
        {"rewarded interstitial watched", false, ShowScript::AsConfigured, "rewarded_interstitial/closed"},
        {"rewarded interstitial failed to open", false, ShowScript::FailToOpen, "rewarded_interstitial/open_failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        YodoRig rig;
        // With the video never filling, a rewarded show can only come from the rewarded
        // interstitial, so a missing reload cannot be hidden by the other format.
        rig.sdk->config().rewardedVideo.fillRate = 0.0;
        rig.Running();
        for (int show = 0; show < 3; ++show) {
            SCOPED_TRACE("show " + std::to_string(show + 1));
            // The same question the game asks before a show. From the second round on, a yes
            // depends on the load that followed the previous show's end.
            const bool ready =
                c.interstitial ? rig.manager->CheckInterstitialIsLoaded() : rig.manager->IsRewardReadyAvailable();
            EXPECT_TRUE(ready) << "nothing loaded: the game would never ask for one again";
            // Later rounds would only repeat the failure, since nothing is there to show.
            if (!ready) break;
            rig.sdk->ScriptNextShow(c.script);
            if (c.interstitial)
                rig.manager->ShowInterstitial();
            else
                rig.manager->ShowRewardAd();
            rig.tw.Step();
            rig.UntilNoAdShowing();
            // Reports are counted from the beginning of the run, so the total after the round with
            // index show is show + 1: 1, 2, then 3. A show that ended in another way would leave
            // it short.
            EXPECT_EQ(rig.Reported(c.ending), show + 1);
            // Time for the load requested at the end of this show to finish before the next round
            // asks.
            rig.tw.StepSeconds(YodoRig::kLoad);
        }
    }
}

// With no interstitial to be had, the provider asks again 5 s after each failure, then 10, 20 ... at
// most 60; once one has loaded, the next failure is asked again after 5 s.
TEST(YodoInterstitial, AFailedLoadIsAskedAgainEverMoreSlowlyUntilOneLoads) {
    YodoRig rig;
    rig.sdk->config().interstitial.fillRate = 0.0;
    rig.Build();
    std::vector<double> loads;  // game times of the interstitial load requests
    // Steps frame by frame until count requests have been noted in all, not count further ones, or
    // until limit seconds of game time have passed. It notes only requests made during a step,
    // with the time after that step, and at most one per frame.
    const auto stepUntil = [&](size_t count, double limit) {
        const double end = rig.tw.world.time.time + limit;
        while (loads.size() < count && rig.tw.world.time.time < end) {
            const int before = rig.Reported("interstitial/load");
            rig.tw.Step();
            if (rig.Reported("interstitial/load") > before) loads.push_back(rig.tw.world.time.time);
        }
    };
    // Seven requests give the six gaps checked below. The delays add up to 5 + 10 + 20 + 40 + 60 +
    // 60 = 195 s, and the limit leaves room for the loads themselves.
    stepUntil(7, 300.0);
    ASSERT_EQ(loads.size(), 7u);
    const double kLoad = YodoRig::kLoad;
    // A gap runs from one request to the next: the time the load takes to fail, then the delay.
    // The delay doubles from 5 to 40 s; the next doubling would give 80 and is held at 60, where
    // it stays.
    const std::vector<double> gaps = {kLoad + 5, kLoad + 10, kLoad + 20, kLoad + 40, kLoad + 60, kLoad + 60};
    // The tolerance allows for requests and times falling on whole frames.
    for (size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(loads[i + 1] - loads[i], gaps[i], 0.2) << "gap " << i + 1;

    // The seventh request has already been made, so the change is meant for the eighth, which
    // comes after the longest delay. The 70 s limit has to cover that delay of 60 s and the
    // seventh load before it.
    rig.sdk->config().interstitial.fillRate = 1.0;
    stepUntil(8, 70.0);
    rig.tw.StepSeconds(kLoad);
    ASSERT_TRUE(rig.manager->CheckInterstitialIsLoaded()) << "the retry filled";
    // The ad already loaded is not affected and can still be shown; only the loads after it fail.
    rig.sdk->config().interstitial.fillRate = 0.0;
    rig.manager->ShowInterstitial();
    stepUntil(9, 30.0);  // the close asks for the next one, which fails
    stepUntil(10, 30.0);
    ASSERT_EQ(loads.size(), 10u);
    // Entry 8 is the request made at the close and entry 9 its first retry. Had the successful
    // load not reset the delay, this gap would be kLoad + 60.
    EXPECT_NEAR(loads[9] - loads[8], kLoad + 5, 0.2) << "the delay starts again from the first";
}

// With the app-open ad on: the launch ad shows at its first load and its close asks for the next one.
// Each case then leads to one return of focus and says whether an app-open ad is asked to show.
TEST(YodoAppOpen, AReturnToTheAppShowsOneUnlessAnOwnAdIsBeingSettled) {
    // The before step brings the rig into the wanted state; focus is the value then reported to
    // the application, and shows tells whether the provider must ask for an app-open ad in answer.
    struct Case {
        const char* label;
        std::function<void(YodoRig&)> before;
        bool focus;
        bool shows;
    };
    // Waits twice: once for the launch ad to load and come up, and once more, after it is over,
    // for the ad requested at its close. Without the second wait a return could show nothing
    // merely because no ad was ready.
    const auto launchAdOver = [](YodoRig& r) {
        r.tw.StepSeconds(YodoRig::kLoad);
        ASSERT_NE(r.sdk->showing(), nullptr);
        r.UntilNoAdShowing();
        r.tw.StepSeconds(YodoRig::kLoad);
    };
    // Stops in the very frame in which the reward is paid, so that the waits added by the cases
    // are measured from that moment. The two cases lie on either side of the one-second delay: 0.5
    // s is still inside it, 1.125 s is past it.
    const auto watchedReward = [&](YodoRig& r) {
        launchAdOver(r);
        r.manager->ShowRewardAd(r.Pay("reward"));
        while (r.paid.empty()) r.tw.Step();  // the reward and the close arrive in this frame
    };
    const std::vector<Case> cases = {
        {"the launch ad not yet shown", [](YodoRig&) {}, true, false},
        {"after the launch ad", launchAdOver, true, true},
        {"focus lost", launchAdOver, false, false},
        {"an interstitial on screen",
         [&](YodoRig& r) {
             launchAdOver(r);
             // No frame follows, so focus returns while the interstitial is still on screen.
             r.manager->ShowInterstitial();
         },
         true, false},
        {"after the interstitial closed",
         [&](YodoRig& r) {
             launchAdOver(r);
             r.manager->ShowInterstitial();
             r.UntilNoAdShowing();
         },
         true, true},
        {"half a second after a reward",
         [&](YodoRig& r) {
             watchedReward(r);
             r.tw.StepSeconds(0.5);
         },
         true, false},
        {"more than a second after a reward",
         [&](YodoRig& r) {
             watchedReward(r);
             r.tw.StepSeconds(1.125);
         },
         true, true},
        {"a rewarded ad closed early, long ago",
         [&](YodoRig& r) {
             launchAdOver(r);
             r.sdk->ScriptNextShow(ShowScript::CloseEarly);
             r.manager->ShowRewardAd(r.Pay("reward"));
             r.UntilNoAdShowing();
             r.tw.StepSeconds(5.0);
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        YodoRig rig;
        rig.Build(WithAppOpen);
        // Leaves the first app-open load under way. The first case adds nothing to this and so
        // returns before the launch ad exists.
        rig.tw.StepSeconds(YodoRig::kStart);
        c.before(rig);
        // Taken after the setup, because the launch ad has left a show report of its own in most
        // cases.
        const size_t from = rig.reports.size();
        // The answer is read straight after the call, without a step: the provider decides while
        // it handles the focus change.
        rig.tw.world.SetApplicationFocus(c.focus);
        EXPECT_EQ(rig.Reported("app_open/show", from), c.shows ? 1 : 0);
    }
}

// Runs the cycle of close, load and show three times, because a handler added twice would show
// only from the second close on. If each load subscribed again, the first close would ask for one
// ad and the second for two.
TEST(YodoAppOpen, EveryCloseAsksForExactlyOneNewAd) {
    YodoRig rig;
    rig.Running(WithAppOpen);
    ASSERT_NE(rig.sdk->showing(), nullptr) << "the launch ad";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const size_t from = rig.reports.size();
        rig.UntilNoAdShowing();
        EXPECT_EQ(rig.Reported("app_open/closed", from), 1);
        EXPECT_EQ(rig.Reported("app_open/load", from), 1);
        rig.tw.StepSeconds(YodoRig::kLoad);
        // A full trip out of the app and back; the return brings up the ad that the next round
        // waits to see closed.
        rig.tw.world.SetApplicationFocus(false);
        rig.tw.world.SetApplicationFocus(true);
        rig.tw.Step();
        ASSERT_NE(rig.sdk->showing(), nullptr);
    }
}

// Tries each way to an app-open ad with the setting off: a direct load, changes of focus, and a
// return after a rewarded ad has been settled.
TEST(YodoAppOpen, TurnedOffItIsNeverRequestedNorShown) {
    YodoRig rig;
    rig.Running();
    rig.provider->LoadAppOpenAD();
    for (bool focus : {false, true, false, true}) {
        rig.tw.world.SetApplicationFocus(focus);
        rig.tw.Step();
    }
    rig.manager->ShowRewardAd(rig.Pay("reward"));
    rig.UntilNoAdShowing();
    // Longer than the one-second delay after a reward, so the return below is not held back by
    // that rule and the setting alone must stop the ad.
    rig.tw.StepSeconds(2.0);
    rig.tw.world.SetApplicationFocus(true);
    // The search is tied to position 0, so npos means that the report does not begin with the
    // app-open prefix. All reports since the rig was made are checked.
    for (const std::string& r : rig.reports) EXPECT_EQ(r.rfind("app_open/", 0), std::string::npos) << r;
    EXPECT_EQ(rig.sdk->AppOpen().onLoaded.handlerCount(), 0u);
}

TEST(YodoBanner, LoadingAgainReplacesTheViewAndOnlyTheLiveOneReportsLoaded) {
    YodoRig rig;
    // With the banner on request, the start creates no view, and the test decides when the first
    // one appears.
    rig.Build([](AdsManager& m) { m.gameBanner = AdsManager::GameBanner::ManualInitialize; });
    rig.tw.StepSeconds(YodoRig::kStart);
    const size_t logFrom = rig.LogMark(), reportsFrom = rig.reports.size();
    EXPECT_FALSE(rig.provider->CheckBannerIsAvailable());
    rig.provider->LoadBannerAD();
    // The second call must destroy the held view before it creates another. Otherwise two would be
    // alive, and the provider could no longer reach the first to destroy it.
    rig.provider->LoadBannerAD();
    EXPECT_EQ(rig.ReportsSince(reportsFrom),
              (Strings{"banner/create", "banner/load", "banner/destroy", "banner/create", "banner/load"}));
    EXPECT_EQ(rig.sdk->liveBannerCount(), 1u);
    EXPECT_TRUE(rig.provider->CheckBannerIsAvailable()) << "held, loaded or not";
    rig.tw.StepSeconds(YodoRig::kLoad);
    // Two loads were requested, but only one line may appear: the replaced view was destroyed
    // before its load could finish.
    EXPECT_EQ(rig.BannerLogSince(logFrom), Strings{"I:Banner Ad Loaded"});
    EXPECT_TRUE(rig.manager->checkAdBannerLoaded);

    rig.manager->DestroyBanner();
    // With no view held this must do nothing; the log below has the destroyed line only once.
    rig.manager->DestroyBanner();
    EXPECT_EQ(rig.sdk->liveBannerCount(), 0u);
    EXPECT_FALSE(rig.provider->CheckBannerIsAvailable());
    EXPECT_EQ(rig.BannerLogSince(logFrom), (Strings{"I:Banner Ad Loaded", "I:Banner AD Destroyed successfully!"}));

    // Showing with no view held makes a new one, as the live count of 1 confirms.
    rig.manager->ShowBanner();
    EXPECT_EQ(rig.BannerLogSince(logFrom).back(), "I:Banner");
    EXPECT_EQ(rig.sdk->liveBannerCount(), 1u);
}

// The placement setting decides only the edge; the size and the centring are the same for both.
TEST(YodoBanner, AdaptiveCentredAtThePlacementEdge) {
    for (auto [placement, edge] : {std::pair{AdsManager::BannerPlacement::Top, BannerEdge::Top},
                                   std::pair{AdsManager::BannerPlacement::Bottom, BannerEdge::Bottom}}) {
        YodoRig rig;
        rig.Running([placement](AdsManager& m) { m.bannerPlacement = placement; });
        ASSERT_EQ(rig.sdk->liveBannerCount(), 1u);
        EXPECT_EQ(rig.sdk->liveBanner(0).size(), BannerSize::Adaptive);
        EXPECT_EQ(rig.sdk->liveBanner(0).position(), (BannerPosition{edge, BannerAlign::Center}));
    }
}

// The account picks which of the two store settings is read, and that setting picks the link. A
// choice without a link gives an empty text, not another account's link.
TEST(YodoPrivacy, ThePolicyLinkFollowsTheAccount) {
    using GP = AdsManager::YodoAdsGooglePlayPrivacyPolicyAccount;
    using AS = AdsManager::YodoAdsAppStorePrivacyPolicyAccount;
    struct Case {
        Account account;
        GP googlePlay;
        AS appStore;
        std::string link;
    };
    const std::string custom = "https://example.com/custom";
    // The setting of the other store always holds a value that would give a different link, so
    // reading the wrong one shows. In the first row, for example, the App Store's Account2 would
    // give an empty link instead of the expected one. An account that is neither store gets none,
    // whatever both settings say.
    const std::vector<Case> cases = {
        {Account::GooglePlay, GP::Orvalle, AS::Account2, "https://example.com/o"},
        {Account::GooglePlay, GP::Brisquet, AS::Account2, "https://example.com/b"},
        {Account::GooglePlay, GP::Hollimar, AS::Account2, "https://example.com/h"},
        {Account::GooglePlay, GP::AddManually, AS::Account1, custom},
        {Account::AppStore, GP::Orvalle, AS::Account1, "https://example.com/a1"},
        {Account::AppStore, GP::Orvalle, AS::Account2, ""},
        {Account::AppStore, GP::Orvalle, AS::Account3, ""},
        {Account::AppStore, GP::Hollimar, AS::AddManually, custom},
        {Account::Amazon, GP::Orvalle, AS::Account1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.account)) + "/" + std::to_string(int(c.googlePlay)) + "/" +
                     std::to_string(int(c.appStore)));
        YodoRig rig;
        rig.Build([&](AdsManager& m) {
            m.accountName = c.account;
            m.yodoAdGooglePlayPrivacyPolicyAccount = c.googlePlay;
            m.yodoAdAppStorePrivacyPolicyAccount = c.appStore;
            m.customYodoAdPrivacyPolicy = custom;
            // Filled by position: the three Google Play links, then the App Store's Account1.
            // Reordering the fields of the struct would swap links here without a compile error.
            m.privacyPolicyLinks = {"https://example.com/o", "https://example.com/b", "https://example.com/h",
                                    "https://example.com/a1"};
        });
        // The dialog stays on in every case, even where the link is empty.
        EXPECT_TRUE(rig.sdk->buildConfig().enableUserPrivacyDialog);
        EXPECT_EQ(rig.sdk->buildConfig().privacyPolicyUrl, c.link);
        EXPECT_EQ(rig.sdk->buildConfig().userAgreementUrl, "");
    }
}

// Follows the handler counts through disabling, enabling again and destruction. The SDK outlives
// the provider, so a handler left behind would be called on an object that is gone.
TEST(YodoLifecycle, DisablingDropsOnlyTheInterstitialHandlersAndDestroyingDropsAll) {
    YodoRig rig;
    rig.Running(WithAppOpen);
    // The first two entries are the interstitial's; the others stand for the video, the rewarded
    // interstitial, the app-open ad, the SDK's start and the banner. The last needs a live banner
    // view each time, also after the manager has been destroyed.
    const auto counts = [&] {
        return std::vector<size_t>{rig.sdk->Interstitial().onClosed.handlerCount(),
                                   rig.sdk->Interstitial().onLoadFailed.handlerCount(),
                                   rig.sdk->RewardedVideo().onRewardEarned.handlerCount(),
                                   rig.sdk->RewardedInterstitial().onClosed.handlerCount(),
                                   rig.sdk->AppOpen().onClosed.handlerCount(),
                                   rig.sdk->onStarted.handlerCount(),
                                   rig.sdk->liveBanner(0).onLoaded.handlerCount()};
    };
    EXPECT_EQ(counts(), (std::vector<size_t>{1, 1, 1, 1, 1, 1, 1}));
    rig.provider->SetEnabled(false);
    EXPECT_EQ(counts(), (std::vector<size_t>{0, 0, 1, 1, 1, 1, 1}));
    // Enabling must put back just what disabling removed. If it subscribed everything again, the
    // last five counts would rise to 2.
    rig.provider->SetEnabled(true);
    EXPECT_EQ(counts(), (std::vector<size_t>{1, 1, 1, 1, 1, 1, 1})) << "enabled again, once each";
    rig.tw.world.Destroy(&rig.manager->gameObject());
    // The counts are read only after a frame has passed, so that the destruction has been carried
    // out.
    rig.tw.Step();
    EXPECT_EQ(counts(), (std::vector<size_t>{0, 0, 0, 0, 0, 0, 0}));
}

// Calls the provider's loads, shows and checks with no SDK set, to prove that each tolerates the
// missing pointer.
TEST(YodoLifecycle, WithoutAnSdkItLogsOnceAndRefusesEverything) {
    YodoRig rig;
    rig.Build([](AdsManager& m) {
        // Only the manager's pointer is cleared. The rig still has its simulated SDK, so any use
        // of it would show up in the reports.
        m.mediationSdk = nullptr;
        m.enableYodoAppOpenAD = true;
    });
    rig.tw.StepSeconds(3.0);
    YodoAdsProvider& p = *rig.provider;
    p.LoadBannerAD();
    p.LoadInterstitialAD();
    p.LoadRewardedAD();
    p.LoadAppOpenAD();
    p.LoadRewardedInterstitialAD();
    p.DestroyBanner();
    EXPECT_FALSE(p.ShowBannerAd(rig.Pay("b"), {}, {}));
    EXPECT_FALSE(p.ShowInterstitial(rig.Pay("i"), {}, {}));
    EXPECT_FALSE(p.ShowRewardedAd(rig.Pay("r"), {}, {}));
    EXPECT_FALSE(p.CheckRewardIsAvailable());
    EXPECT_FALSE(p.CheckInterstitialIsAvailable());
    EXPECT_FALSE(p.CheckBannerIsAvailable());
    rig.tw.world.SetApplicationFocus(true);
    // Read from the very beginning, so the line must come once for the whole run: neither the
    // calls above nor the return of focus may add another.
    EXPECT_EQ(rig.LogSince(0),
              Strings{"E:YodoAdsProvider: the ads manager has no mediation SDK; no ads will be served"});
    EXPECT_TRUE(rig.reports.empty());
}

}  // namespace
