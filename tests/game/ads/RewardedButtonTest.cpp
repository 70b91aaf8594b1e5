// RewardedButton over the mediation provider and the simulated SDK: the unlock remembered in the
// preference store, the hidden states, one ad request per tap; and the placeholder provider, whose every
// operation raises NotImplementedError.
#include "game/ads/RewardedButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "YodoRig.h"
#include "game/ads/AdmobMediationAdsProvider.h"
#include "platform/UI.h"

using namespace snackline;
using testing_support::YodoRig;

namespace {

// One key shared by the button and the checks: 1 means unlocked, and an absent key means locked.
constexpr const char* kPref = "UNLOCK_GOLDEN_PAN";

struct ButtonRig : YodoRig {
    RewardedButton* button = nullptr;

    // Brings the manager, the provider and the first loads up before a button exists, so that a
    // tap finds an ad ready.
    ButtonRig() { Running(); }
    // A locked item's button, authored the way a scene builder does it.
    RewardedButton* AddButton() {
        tw.world.BeginBuild();
        platform::GameObject* go = tw.world.CreateObject("UnlockButton");
        go->AddComponent<platform::Button>();
        button = go->AddComponent<RewardedButton>();
        // The key is assigned before EndBuild because the button reads the stored unlock at its
        // first enabling.
        button->prefName = kPref;
        tw.world.EndBuild();
        return button;
    }
    // Goes through the platform button's click, so a tap works just as far as RewardedButton has
    // subscribed to it.
    void Tap() { button->gameObject().GetComponent<platform::Button>()->Click(); }
    bool Visible() const { return button->gameObject().activeSelf(); }
    void Reenable() {
        button->gameObject().SetActive(false);
        button->gameObject().SetActive(true);
    }
};

TEST(RewardedButton, AnUnlockStoredEarlierHidesItAtItsFirstEnabling) {
    ButtonRig rig;
    // Stored before the button is created, as a previous session would have left it.
    rig.tw.world.device.SetInt(kPref, 1);
    rig.AddButton();
    EXPECT_FALSE(rig.Visible());
    EXPECT_TRUE(rig.button->isItemUnlocked);
}

TEST(RewardedButton, TheRewardUnlocksForGood) {
    ButtonRig rig;
    rig.AddButton();
    EXPECT_TRUE(rig.Visible());
    rig.Tap();
    ASSERT_NE(rig.sdk->showing(), nullptr);
    EXPECT_TRUE(rig.Visible()) << "nothing changes until the reward";
    rig.UntilNoAdShowing();
    EXPECT_EQ(rig.tw.world.device.GetInt(kPref), 1);
    EXPECT_TRUE(rig.button->isItemUnlocked);
    EXPECT_FALSE(rig.Visible());
    // Something else switching the object on must not bring back the button of an unlocked item.
    rig.button->gameObject().SetActive(true);
    EXPECT_FALSE(rig.Visible()) << "enabled again, it hides at once";
}

TEST(RewardedButton, AVideoClosedEarlyLeavesItLockedForTheNextTap) {
    ButtonRig rig;
    rig.AddButton();
    rig.sdk->ScriptNextShow(platform::ads::ShowScript::CloseEarly);
    rig.Tap();
    rig.UntilNoAdShowing();
    EXPECT_TRUE(rig.Visible());
    // Asks for the key itself, as a stored 0 would also read as locked; closing early must write
    // nothing.
    EXPECT_FALSE(rig.tw.world.device.HasKey(kPref));
}

TEST(RewardedButton, OneTapIsOneRequestHoweverOftenItWasEnabled) {
    ButtonRig rig;
    rig.AddButton();
    for (int i = 0; i < 3; ++i) rig.Reenable();
    rig.Tap();
    // If each enabling added a click handler without removing the last, there would be four: one
    // from AddButton and three from the loop. Both formats are summed because either may serve the
    // request.
    EXPECT_EQ(rig.Reported("rewarded_interstitial/show") + rig.Reported("rewarded_video/show"), 1);
}

TEST(RewardedButton, ARewardArrivingAfterTheButtonWentIsStillRemembered) {
    ButtonRig rig;
    rig.AddButton();
    rig.Tap();
    // The button goes while its ad is still on screen, so the reward callback has to store the
    // unlock without relying on a living button.
    rig.tw.world.Destroy(&rig.button->gameObject());
    rig.UntilNoAdShowing();
    EXPECT_EQ(rig.tw.world.device.GetInt(kPref), 1);
}

TEST(AdmobMediationAdsProvider, EveryOperationRaisesNotImplemented) {
    // Each name is also the text looked for in the error, so a message that names the wrong
    // operation fails.
    const std::vector<std::pair<const char*, std::function<void(IAdsProvider&)>>> ops = {
        {"Initialize", [](IAdsProvider& p) { p.Initialize(); }},
        {"ShowBannerAd", [](IAdsProvider& p) { p.ShowBannerAd({}, {}, {}); }},
        {"ShowInterstitial", [](IAdsProvider& p) { p.ShowInterstitial({}, {}, {}); }},
        {"ShowRewardedAd", [](IAdsProvider& p) { p.ShowRewardedAd({}, {}, {}); }},
        {"LoadBannerAD", [](IAdsProvider& p) { p.LoadBannerAD(); }},
        {"LoadInterstitialAD", [](IAdsProvider& p) { p.LoadInterstitialAD(); }},
        {"LoadRewardedAD", [](IAdsProvider& p) { p.LoadRewardedAD(); }},
        {"LoadAppOpenAD", [](IAdsProvider& p) { p.LoadAppOpenAD(); }},
        {"CheckRewardIsAvailable", [](IAdsProvider& p) { p.CheckRewardIsAvailable(); }},
        {"CheckInterstitialIsAvailable", [](IAdsProvider& p) { p.CheckInterstitialIsAvailable(); }},
        {"CheckBannerIsAvailable", [](IAdsProvider& p) { p.CheckBannerIsAvailable(); }},
        {"DestroyBanner", [](IAdsProvider& p) { p.DestroyBanner(); }},
    };
    testing_support::TestWorld tw;
    IAdsProvider& provider = *tw.world.CreateObject("Ads")->AddComponent<AdmobMediationAdsProvider>();
    for (const auto& [name, op] : ops) {
        SCOPED_TRACE(name);
        try {
            op(provider);
            // Reached just when the operation returned normally. An exception of another type is
            // not caught here and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const NotImplementedError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

}  // namespace
