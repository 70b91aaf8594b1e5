// The ads as the player meets them: the overlay over the game while a full-screen ad shows (and the game
// silent meanwhile), its close button, the banner strip at its edge and the room the main scene leaves
// for it, and a rewarded video in the whole win flow: closed early it pays nothing, watched it pays once.
#include "game/ads/AdOverlay.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "game/ads/AdsManager.h"
#include "game/ads/AdsSimulation.h"
#include "game/ads/YodoAdsProvider.h"
#include "game/ads/YodoRig.h"
#include "game/scenes/Services.h"
#include "support/GameFixture.h"

using namespace snackline;
using platform::ads::AdFormat;
using platform::ads::SimulatedMediationSdk;
using testing_support::GameFixture;
using testing_support::QuickAdsConfig;
using testing_support::YodoRig;

namespace {

// The main scene with its interface, the ads manager and provider over a simulated SDK with round
// latencies (start 0.5 s, loads 1 s, ads 3 s with the close button after 1 s), and the overlay.
struct AdsOnScreen {
    std::shared_ptr<SimulatedMediationSdk> sdk;  // before the world: it outlives the provider
    GameFixture f;
    AdsManager* ads = nullptr;
    AdOverlay* overlay = nullptr;

    AdsOnScreen() {
        sdk = MakeSimulatedSdk(f.tw.world, QuickAdsConfig());
        f.BuildUi();
        f.tw.world.BeginBuild();
        overlay = AddAdOverlay(f.tw.world, sdk);
        ads = f.tw.world.CreateObject("AdsManager")->AddComponent<AdsManager>();
        ads->accountName = AdsManager::Account::GooglePlay;
        ads->mediationSdk = sdk.get();
        ads->providerFactories.push_back(AttachYodoAdsProvider);
        f.tw.world.EndBuild();
        f.Begin();
        f.tw.StepSeconds(YodoRig::kStart + YodoRig::kLoad + 0.1);
    }
    bool Shown(const std::string& name) const { return f.tw.Shown(name); }
    void Tap(const std::string& name) { f.tw.TapObject(name); }
    // Steps until `done` holds, at most `seconds`; false if it never did.
    template <class Done>
    bool StepUntil(Done done, double seconds = 20.0) {
        const double end = f.tw.world.time.time + seconds;
        while (!done() && f.tw.world.time.time < end) f.tw.Step();
        return done();
    }
    int Events(const std::string& type, const std::string& event = "") const {
        int n = 0;
        for (const std::string& line : f.tw.world.events.lines()) {
            const auto j = nlohmann::json::parse(line);
            n += j["type"] == type && (event.empty() || j["event"] == event);
        }
        return n;
    }
};

TEST(AdOverlay, DrawsTheAdWhileItShowsAndSilencesTheGameThenRestoresEveryPlayer) {
    AdsOnScreen rig;
    AudioSystem& audio = *rig.f.audio;
    audio.PlayMusic(audio.titleClip, true);
    audio.musicSource->volume = 0.6f;
    audio.sfxSource->mute = true;  // muted before the ad: stays so after it
    ASSERT_TRUE(rig.sdk->RewardedVideo().IsLoaded());
    EXPECT_FALSE(rig.Shown("AdFullScreen"));

    rig.sdk->RewardedVideo().Show();
    rig.f.tw.Step();
    EXPECT_TRUE(rig.Shown("AdFullScreen"));
    EXPECT_EQ(rig.overlay->title->text, "Test ad - Rewarded video");
    EXPECT_FALSE(rig.Shown("AdCloseButton")) << "no close button before its delay";
    for (platform::AudioSource* s :
         {audio.musicSource, audio.sfxSource, audio.voSource, audio.soundSource, audio.uiSource})
        EXPECT_TRUE(s->mute) << s->gameObject().name;
    audio.PlayUISingle(audio.buttonClick);
    EXPECT_TRUE(audio.uiSource->mute) << "what starts during the ad is silent too";
    EXPECT_FLOAT_EQ(audio.musicSource->volume, 0.6f);

    rig.f.tw.StepSeconds(1.5);
    EXPECT_TRUE(rig.Shown("AdCloseButton"));
    EXPECT_GT(rig.overlay->progressFill->fillAmount, 0.4f);
    EXPECT_EQ(rig.overlay->countdown->text, "REWARD IN 2 s");

    ASSERT_TRUE(rig.StepUntil([&] { return !rig.sdk->showing(); }, 3.0)) << "it closes itself at its end";
    rig.f.tw.Step();
    EXPECT_FALSE(rig.Shown("AdFullScreen"));
    EXPECT_FALSE(audio.musicSource->mute);
    EXPECT_FLOAT_EQ(audio.musicSource->volume, 0.6f);
    EXPECT_TRUE(audio.sfxSource->mute);
    EXPECT_FALSE(audio.uiSource->mute);
    EXPECT_TRUE(audio.musicSource->isPlaying()) << "the music went on, silent, and is heard again";
}

TEST(AdOverlay, TheBannerIsAStripAtItsEdgeWhileItsViewIsLoaded) {
    for (const auto edge : {platform::ads::BannerEdge::Bottom, platform::ads::BannerEdge::Top}) {
        const bool top = edge == platform::ads::BannerEdge::Top;
        SCOPED_TRACE(top ? "top" : "bottom");
        AdsOnScreen rig;
        rig.ads->DestroyBanner();  // the provider's own, loaded at start-up
        rig.f.tw.Step();
        EXPECT_FALSE(rig.Shown("AdBanner"));
        auto view = rig.sdk->CreateBanner(platform::ads::BannerSize::Adaptive, {.edge = edge});
        view->Load();
        rig.f.tw.Step();
        EXPECT_FALSE(rig.Shown("AdBanner")) << "not before it has loaded";
        ASSERT_TRUE(rig.StepUntil([&] { return view->IsLoaded(); }, 2.0));
        rig.f.tw.Step();
        ASSERT_TRUE(rig.Shown("AdBanner"));
        const platform::Rect r =
            rig.f.tw.world.FindObject("AdBanner")->GetComponent<platform::RectTransform>()->ScreenRect();
        EXPECT_FLOAT_EQ(r.w, platform::kReferenceWidth);
        EXPECT_FLOAT_EQ(r.h, kBannerStripHeight);
        EXPECT_FLOAT_EQ(r.y, top ? 0.0f : platform::kReferenceHeight - kBannerStripHeight);
        view->Destroy();
        rig.f.tw.Step();
        EXPECT_FALSE(rig.Shown("AdBanner"));
    }
}

// Nothing the player taps or reads lies under the banner's strip, at whichever edge the ads settings put
// it (at the bottom without a manager), and nothing is pushed off the screen to make room for it.
TEST(AdOverlay, TheMainSceneKeepsItsControlsAndTextsOutOfTheBannerStripAtEitherEdge) {
    using Placement = AdsManager::BannerPlacement;
    struct Case {
        const char* label;
        bool manager;
        Placement placement;
    };
    for (const Case& c : {Case{"no ads manager", false, Placement::Bottom}, Case{"bottom", true, Placement::Bottom},
                          Case{"top", true, Placement::Top}}) {
        SCOPED_TRACE(c.label);
        GameFixture f;
        if (c.manager) {
            f.tw.world.BeginBuild();
            auto* ads = f.tw.world.CreateObject("AdsManager")->AddComponent<AdsManager>();
            ads->accountName = AdsManager::Account::GooglePlay;
            ads->bannerPlacement = c.placement;
            f.tw.world.EndBuild();
        }
        f.BuildUi();
        const float stripTop = c.placement == Placement::Top ? 0.0f : platform::kReferenceHeight - kBannerStripHeight;
        const auto clear = [&](const platform::Rect& r, const std::string& name) {
            EXPECT_TRUE(r.y + r.h <= stripTop || r.y >= stripTop + kBannerStripHeight)
                << name << " spans y " << r.y << " to " << r.y + r.h;
            EXPECT_GE(r.y, 0.0f) << name;
            EXPECT_LE(r.y + r.h, platform::kReferenceHeight) << name;
        };
        platform::GameObject* canvas = f.tw.world.FindObject("UICanvas");
        ASSERT_NE(canvas, nullptr);
        std::vector<platform::RectTransform*> rects;
        canvas->GetComponentsInChildren(rects, /*includeInactive=*/true);
        int looked = 0;
        for (platform::RectTransform* rt : rects) {
            platform::GameObject& go = rt->gameObject();
            auto* text = go.GetComponent<platform::Text>();
            const bool control = go.GetComponent<platform::Selectable>() != nullptr;
            if (!control && !(text && !text->text.empty() && text->text != "0")) continue;
            ++looked;
            clear(rt->ScreenRect(), go.name);
        }
        EXPECT_GT(looked, 20);
        // The money texts start empty, and the coin counter's value reads 0: where they show counts too.
        for (platform::Text* t :
             {f.ui->controls().plusDollar_txt, f.ui->controls().minusDollar_txt, f.ui->controls().coinsValue_txt})
            clear(t->GetComponent<platform::RectTransform>()->ScreenRect(), t->gameObject().name);
    }
}

// The win flow of a completed level with ads live: the interstitial announced by the countdown, then the
// win panel; a claim whose video is closed as soon as its close button shows pays nothing and leaves the
// confirmation open; the video watched next pays the multiplied coins exactly once.
TEST(AdOverlay, ARewardedVideoClosedEarlyPaysNothingAndTheOneWatchedNextPaysOnce) {
    AdsOnScreen rig;
    GameData& d = rig.f.data->gameDta;
    d.level = 1;
    d.currentLevelCoins = 40;
    const int coins = d.coins;
    ASSERT_TRUE(rig.ads->CheckInterstitialIsLoaded());
    rig.f.game->LevelComplete();
    ASSERT_TRUE(rig.StepUntil([&] { return rig.Shown("ThreeTwoOne"); }, 3.0));
    ASSERT_TRUE(rig.StepUntil([&] { return rig.Shown("AdFullScreen"); }, 3.0));
    EXPECT_EQ(rig.overlay->title->text, "Test ad - Interstitial");
    ASSERT_TRUE(rig.StepUntil([&] { return !rig.Shown("AdFullScreen") && rig.Shown("GetButton"); }, 8.0));

    rig.Tap("ClaimButton");
    const int multiplier = rig.f.ui->multiplier;
    ASSERT_GE(multiplier, 2);
    rig.Tap("YesButton");
    ASSERT_TRUE(rig.Shown("AdFullScreen"));
    ASSERT_TRUE(rig.StepUntil([&] { return rig.Shown("AdCloseButton"); }, 2.0));
    rig.Tap("AdCloseButton");
    EXPECT_FALSE(rig.Shown("AdFullScreen"));
    rig.f.tw.StepSeconds(YodoRig::kAdLength);
    EXPECT_EQ(d.coins, coins) << "closed early: no reward";
    EXPECT_EQ(rig.Events("coins"), 0);
    EXPECT_TRUE(rig.Shown("WatchVideoConfirmationPanel")) << "the offer stays open";

    ASSERT_TRUE(rig.StepUntil([&] { return AdsRewardAvailable(); }, 3.0));
    rig.Tap("YesButton");
    ASSERT_TRUE(rig.Shown("AdFullScreen"));
    ASSERT_TRUE(rig.StepUntil([&] { return !rig.Shown("AdFullScreen"); }, YodoRig::kAdLength + 1.0));
    rig.f.tw.StepSeconds(3.0);
    EXPECT_EQ(d.coins, coins + 40 * multiplier);
    EXPECT_EQ(rig.Events("coins"), 1) << "paid once";
    EXPECT_EQ(rig.Events("ad", "reward_earned"), 1);
    EXPECT_EQ(rig.Events("ad", "close"), 1) << "the early close was the viewer's";
    EXPECT_FALSE(rig.Shown("WatchVideoConfirmationPanel"));
}

}  // namespace
