// The cross-promotion over a scripted web: loading and keeping the data and pictures, the later run that
// reads only the device copy, the skip rule, retries with growing delays, the interstitial and the banner.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "game/promo/PromoRig.h"
#include "game/save/SaveCodec.h"
#include "support/TempDir.h"

using namespace snackline;
using platform::WebOutcome;
using platform::WebResponse;
using testing_support::kPromoData;
using testing_support::PromoDataFile;
using testing_support::PromoPicture;
using testing_support::PromoPixels;
using testing_support::PromoRig;
using testing_support::TempDir;

namespace {

// The order matters: a picture's file number is its game's position in the list, counted from
// zero, so gamma belongs to Interstitial2.png in the tests below.
const std::vector<std::string> kGames = {"com.pub.alpha", "com.pub.beta", "com.pub.gamma"};
// A transfer that ended without an answer: no status and no body. It stands for one failed try
// when answers are queued one after another for the same address.
const WebResponse kDown{WebOutcome::Failed, 0, {}, "connection refused"};

// Takes the virtual-clock seconds out of logged events and keeps their order, so the difference of
// two neighbours is the delay between them. An event without a "t" number makes the JSON library
// throw, which fails the test.
std::vector<double> Times(const std::vector<nlohmann::json>& events) {
    std::vector<double> t;
    for (const auto& e : events) t.push_back(e["t"].get<double>());
    return t;
}

}  // namespace

TEST(CrossPromotion, LoadsTheDataAndEveryPictureAndKeepsThemOnTheDevice) {
    TempDir dir;
    PromoRig rig(dir.path);
    // The two lists differ in length on purpose: three interstitials and two banners must give
    // files numbered 0 to 2 and 0 to 1.
    const std::string data = PromoDataFile(kGames, {"com.pub.alpha", "com.pub.beta"});
    rig.ServeAll(data, kGames);
    rig.Load();
    rig.tw.StepSeconds(1.0);
    EXPECT_TRUE(rig.promo->IsCrossPromotionInterstitialIsLoaded());
    EXPECT_TRUE(rig.promo->IsCrossPromotionBannerIsLoaded());
    EXPECT_EQ(rig.promo->interstitialStoreID, kGames);
    // The copy is the JSON text exactly as it came, in the save file's envelope.
    std::string bytes;
    {
        std::ifstream in(rig.Folder() / "CommonLink.save", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto* raw = reinterpret_cast<const uint8_t*>(bytes.data());
    EXPECT_EQ(UnwrapEnvelope({raw, bytes.size()}), data);
    for (const char* file :
         {"Interstitial0.png", "Interstitial1.png", "Interstitial2.png", "Banner0.png", "Banner1.png"})
        EXPECT_TRUE(rig.Has(file)) << file;
    // The third game's file is read back, which shows that the number follows the list position.
    // The decoded pixels are compared rather than the file's bytes, so the check does not depend
    // on how the PNG was encoded.
    const auto kept = platform::Device::ReadAllBytes(rig.Folder() / "Interstitial2.png");
    ASSERT_TRUE(kept);
    const auto picture = platform::DecodePng(*kept, {});
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->rgba, PromoPixels("com.pub.gamma"));
    EXPECT_TRUE(rig.tw.LogContains("CrossPromotion: All Interstitial AD Images Loaded From Server!"));
    EXPECT_TRUE(rig.tw.LogContains("CrossPromotion: All Banner AD Images Loaded From Server!"));
}

TEST(CrossPromotion, ALaterRunReadsOnlyTheDeviceCopyAndMakesNoRequest) {
    TempDir dir;
    // Copied out of the first run because that rig is gone, with its lists, before the later one
    // opens the same directory.
    std::vector<std::string> firstIds;
    {
        PromoRig first(dir.path);
        first.ServeAll(PromoDataFile(kGames, kGames), kGames);
        first.Load();
        first.tw.StepSeconds(1.0);
        firstIds = first.promo->bannerStoreID;
    }
    // Nothing is scripted on this rig's web, so the pictures and store ids can come from nowhere
    // but the directory the first run left.
    PromoRig later(dir.path);
    later.Load();
    later.tw.StepSeconds(1.0);
    EXPECT_TRUE(later.web->requested().empty());
    EXPECT_EQ(later.tw.CountEvents("web"), 0);
    EXPECT_TRUE(later.promo->IsCrossPromotionInterstitialIsLoaded());
    EXPECT_TRUE(later.promo->IsCrossPromotionBannerIsLoaded());
    EXPECT_EQ(later.promo->bannerStoreID, firstIds);
    EXPECT_TRUE(later.tw.LogContains("CrossPromotion: All Interstitial AD Images Loaded From Local!"));
}

// Either kind of damage makes the whole local copy unusable. One missing picture is enough to have
// the data file requested again, with the same log line as for an unreadable envelope.
TEST(CrossPromotion, ADamagedCopyOrAMissingPictureIsFetchedAgain) {
    for (const bool damagedCopy : {true, false}) {
        TempDir dir;
        {
            PromoRig first(dir.path);
            first.ServeAll(PromoDataFile(kGames, {}), kGames);
            first.Load();
            first.tw.StepSeconds(1.0);
            // Truncating replaces the valid envelope with text that cannot be unwrapped. The other
            // branch leaves the envelope intact and takes away only the middle picture, so the gap
            // is neither at the start nor at the end of the list.
            if (damagedCopy)
                std::ofstream(first.Folder() / "CommonLink.save", std::ios::trunc) << "not an envelope";
            else
                std::filesystem::remove(first.Folder() / "Interstitial1.png");
        }
        PromoRig later(dir.path);
        later.ServeAll(PromoDataFile(kGames, {}), kGames);
        later.Load();
        later.tw.StepSeconds(1.0);
        EXPECT_TRUE(later.tw.LogContains(
            "CrossPromotion: <color=Red>Error while opening CommonLink.plist file locally!</color>"));
        EXPECT_EQ(later.Requests(kPromoData), 1u) << damagedCopy;
        EXPECT_TRUE(later.promo->IsCrossPromotionInterstitialIsLoaded()) << damagedCopy;
        EXPECT_EQ(later.promo->interstitialStoreID, kGames) << damagedCopy;
        EXPECT_TRUE(later.Has("Interstitial1.png"));
    }
}

// A game installed since, another with a storeID that is not one, this game itself: each leaves a gap.
struct SkipCase {
    // Becomes the last part of the generated test name, so it must be unique and made of letters
    // and digits, as googletest requires.
    const char* name;
    std::string storeID;
    // When true, the id is put among the device's installed apps before loading, so a well-formed
    // id is left out for that reason alone.
    bool installed = false;
    // Whether the log must say that the id is not a package identifier. It stays false for an
    // installed game and for this game itself: both ids are well formed and are skipped without an
    // error.
    bool errorLine = false;
};

// googletest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << c.name;
}

class CrossPromotionSkips : public testing::TestWithParam<SkipCase> {};

TEST_P(CrossPromotionSkips, TheGameAndKeepsTheOthersInOrder) {
    const SkipCase& c = GetParam();
    TempDir dir;
    PromoRig rig(dir.path);
    if (c.installed) rig.tw.backend.installedApps.insert(c.storeID);
    // The skipped id sits in the middle, so a wrong shift of the numbers after it shows up in the
    // file names or in the order of the ids.
    const std::vector<std::string> ids = {"com.pub.alpha", c.storeID, "com.pub.gamma"};
    rig.ServeAll(PromoDataFile(ids, {}), ids);
    rig.Load();
    rig.tw.StepSeconds(1.0);
    EXPECT_TRUE(rig.Has("Interstitial0.png"));
    EXPECT_FALSE(rig.Has("Interstitial1.png"));
    EXPECT_TRUE(rig.Has("Interstitial2.png"));
    // File numbers keep the gap while the lists in memory close it. With positions 0, 1 and 2 and
    // the middle one skipped, files 0 and 2 exist, the ids have two entries, and sprite index 1
    // holds Interstitial2.
    EXPECT_EQ(rig.promo->interstitialStoreID, (std::vector<std::string>{"com.pub.alpha", "com.pub.gamma"}));
    EXPECT_EQ(rig.promo->interstitialSprites[1].name, "CrossPromotion/Interstitial2");
    EXPECT_EQ(rig.Requests(PromoPicture(c.storeID)), 0u);
    // Compares both ways, so a case without an error line also fails if the line is logged.
    EXPECT_EQ(rig.tw.LogContains("is not a package identifier"), c.errorLine);
}

// The values after the id are `installed` and `errorLine`, both false when left out. The malformed
// ids cover a shell separator, a path, a single segment, an empty segment, a segment that starts
// with a digit, query characters and an empty text.
INSTANTIATE_TEST_SUITE_P(
    StoreIds, CrossPromotionSkips,
    testing::Values(SkipCase{"Installed", "com.pub.beta", true}, SkipCase{"ThisGame", testing_support::kOwnId},
                    SkipCase{"ShellText", "com.pub.beta;reboot", false, true},
                    SkipCase{"PathUp", "../../etc", false, true}, SkipCase{"OneSegment", "beta", false, true},
                    SkipCase{"EmptySegment", "com..beta", false, true},
                    SkipCase{"DigitFirst", "com.1beta", false, true},
                    SkipCase{"QueryText", "com.pub.b&x=1", false, true}, SkipCase{"Empty", "", false, true}),
    [](const testing::TestParamInfo<SkipCase>& info) { return std::string(info.param.name); });

// Sprite and store id must be looked up with the same index. After the gap, gamma is at index 1 in
// both lists; using the file number 2 would run past the end of a two-entry list, and index 1 of
// the served list would give beta.
TEST(CrossPromotion, TappingTheSecondPictureAfterAGapOpensTheThirdGamesStorePage) {
    TempDir dir;
    PromoRig rig(dir.path);
    rig.tw.backend.installedApps.insert("com.pub.beta");
    rig.ServeAll(PromoDataFile(kGames, {}), kGames);
    rig.Load();
    rig.tw.StepSeconds(1.0);
    // The test does not rely on which picture a show picks: it closes and shows again until the
    // wanted one is up, at most 50 times. The wanted picture is left open, because the tap below
    // needs the panel showing.
    for (int tries = 0; tries < 50 && rig.promo->interstitialADImage->sprite.name != "CrossPromotion/Interstitial2";
         ++tries) {
        rig.promo->ShowCrossPromotionInterstitialAD();
        if (rig.promo->interstitialADImage->sprite.name != "CrossPromotion/Interstitial2")
            rig.Click("CrossPromotionClose");
    }
    ASSERT_EQ(rig.promo->interstitialADImage->sprite.name, "CrossPromotion/Interstitial2");
    rig.Click("CrossPromotionPicture");
    EXPECT_EQ(rig.tw.world.device.openedUrls().back(), "market://details?id=com.pub.gamma");
}

// The delay is 2 to the power of the failure count, in seconds, cut off at 300: 8 gives 256, while
// 9 would give 512 and so gives 300. The count of 1000 checks that the cap still holds where the
// doubled value would no longer fit an integer.
TEST(CrossPromotion, RetryDelaysGrowFromOneSecondByDoublingUpToFiveMinutes) {
    EXPECT_EQ(CrossPromotionManager::RetryDelay(0), 1.0);
    EXPECT_EQ(CrossPromotionManager::RetryDelay(1), 2.0);
    EXPECT_EQ(CrossPromotionManager::RetryDelay(8), 256.0);
    EXPECT_EQ(CrossPromotionManager::RetryDelay(9), 300.0);
    EXPECT_EQ(CrossPromotionManager::RetryDelay(1000), 300.0);
}

TEST(CrossPromotion, ADeadServerIsAskedAgainAfterGrowingDelaysWithoutALimit) {
    TempDir dir;
    PromoRig rig(dir.path);
    rig.web->Serve(kPromoData, kDown);
    rig.Load();
    // The sixth failure comes at about 31 s and its delay is 32 s, so a seventh request is not due
    // before 63 s. Stopping at 40 s therefore leaves exactly six, with room for the late frames.
    rig.tw.StepSeconds(40.0);
    const std::vector<double> t = Times(rig.Events("web"));
    // Asked at 0, then 1, 2, 4, 8, 16 s after each failure: 1, 3, 7, 15 and 31 s on (each one frame late).
    ASSERT_EQ(t.size(), 6u);
    const double gaps[] = {1.0, 2.0, 4.0, 8.0, 16.0};
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(t[i + 1] - t[i], gaps[i], 0.05) << i;
    EXPECT_TRUE(rig.tw.LogContains("CrossPromotion: Unable to Load Cross promotion! Check your URL!"));
    EXPECT_FALSE(rig.Has("CommonLink.save"));
}

// Tries fall at about 0, 1 and 3 s, as the delays are 1 s and then 2 s. At 2.5 s two have been
// made, and at 3.5 s the third has succeeded.
TEST(CrossPromotion, AFailedPictureIsAskedAgainAfterGrowingDelaysThenTheListGoesOn) {
    TempDir dir;
    PromoRig rig(dir.path);
    const std::string first = PromoPicture("com.pub.alpha");
    rig.web->ServeText(kPromoData, PromoDataFile({"com.pub.alpha", "com.pub.beta"}, {}));
    // Answers for one address are used up in the order they were queued: two failures, then the
    // picture.
    rig.web->Serve(first, kDown);
    rig.web->Serve(first, kDown);
    rig.web->Serve(first, platform::EncodePng(6, 4, PromoPixels("com.pub.alpha")));
    rig.web->Serve(PromoPicture("com.pub.beta"), platform::EncodePng(6, 4, PromoPixels("com.pub.beta")));
    rig.Load();
    rig.tw.StepSeconds(2.5);
    EXPECT_FALSE(rig.promo->IsCrossPromotionInterstitialIsLoaded());
    EXPECT_EQ(rig.Requests(first), 2u);
    rig.tw.StepSeconds(1.0);
    EXPECT_EQ(rig.Requests(first), 3u);
    // Readiness covers the whole list, so this also shows that beta was fetched once alpha had
    // succeeded.
    EXPECT_TRUE(rig.promo->IsCrossPromotionInterstitialIsLoaded());
    EXPECT_TRUE(rig.tw.LogContains("CrossPromotion: Unable to load Interstitial image from server!"));
}

// The transfer itself succeeds here; it is the parsing that fails. That must count as a failure
// too: nothing is written to the device, and the usual first delay of 1 s runs before the second
// request, which falls between the two checks at 0.5 s and 1.5 s.
TEST(CrossPromotion, ABodyThatIsNoDataFileIsNotKeptAndIsAskedForAgain) {
    TempDir dir;
    PromoRig rig(dir.path);
    rig.web->ServeText(kPromoData, "<html>gateway error</html>");
    rig.web->ServeText(kPromoData, PromoDataFile({"com.pub.alpha"}, {}));
    rig.web->Serve(PromoPicture("com.pub.alpha"), platform::EncodePng(6, 4, PromoPixels("com.pub.alpha")));
    rig.Load();
    rig.tw.StepSeconds(0.5);
    EXPECT_TRUE(rig.tw.LogContains("CrossPromotion: Exception : the data file is not JSON"));
    EXPECT_FALSE(rig.Has("CommonLink.save"));
    rig.tw.StepSeconds(1.0);
    EXPECT_TRUE(rig.Has("CommonLink.save"));
    EXPECT_TRUE(rig.promo->IsCrossPromotionInterstitialIsLoaded());
}

TEST(CrossPromotion, AnUprightScreenLoadsPortraitPicturesAnyOtherLandscapeOnes) {
    for (const bool portrait : {true, false}) {
        // A fresh directory for each round: with the copy from the portrait round in place, the
        // landscape round would read it and request nothing.
        TempDir dir;
        PromoRig rig(dir.path);
        if (!portrait) rig.tw.world.screen = {1920, 1080};
        rig.ServeAll(PromoDataFile({"com.pub.alpha"}, {"com.pub.beta"}), {"com.pub.alpha", "com.pub.beta"});
        rig.Load();
        rig.tw.StepSeconds(1.0);
        const char mine = portrait ? 'p' : 'l', other = portrait ? 'l' : 'p';
        EXPECT_EQ(rig.Requests(PromoPicture("com.pub.alpha", mine)), 1u);
        EXPECT_EQ(rig.Requests(PromoPicture("com.pub.beta", mine)), 1u);
        EXPECT_EQ(rig.Requests(PromoPicture("com.pub.alpha", other)), 0u);
    }
}

TEST(CrossPromotion, ThePictureOfAServedFileMustBeServedToo) {
    TempDir dir;
    PromoRig rig(dir.path);
    // Built by hand because the entry needs a picture address with the file scheme.
    nlohmann::json data;
    data["interstitialGamesList"]["interstitialDataList"] = {
        {{"storeID", "com.pub.alpha"}, {"portraitImagePath", "file:///etc/hostname"}}};
    rig.web->ServeText(kPromoData, data.dump());
    rig.Load();
    rig.tw.StepSeconds(3.0);
    // The picture's address is refused before the web is asked, so it never appears among the
    // requested ones.
    EXPECT_TRUE(rig.web->requested().size() == 1u);  // the data file only
    EXPECT_FALSE(rig.promo->IsCrossPromotionInterstitialIsLoaded());
    EXPECT_TRUE(rig.tw.LogContains("only http and https addresses are fetched for pictures"));
}

// ---- The banner ----

TEST(CrossPromotionBanner, ChangesEveryTenSecondsByDefaultAndShowingItAgainKeepsThePeriod) {
    TempDir dir;
    PromoRig rig(dir.path);
    rig.ServeAll(PromoDataFile({}, kGames), kGames);
    rig.Load();
    rig.tw.StepSeconds(0.5);
    ASSERT_TRUE(rig.promo->IsCrossPromotionBannerIsLoaded());
    EXPECT_TRUE(rig.tw.world.FindObject("CrossPromotionBanner")->activeSelf());
    // The interstitial list is empty in this test, so the "promo" events can be read as banner
    // changes.
    const double start = Times(rig.Events("promo")).front();
    // Every ShowBanner (the ads manager asks after each interstitial) must not add a faster rotation.
    rig.ads->ShowBanner();
    rig.ads->ShowBanner();
    // Long enough for changes at 0, 10 and 20 s after the requests, and short of the one at 30 s.
    // Had each request started a rotation of its own, there would be more than three.
    rig.tw.StepSeconds(25.0);
    std::vector<double> t = Times(rig.Events("promo"));
    // Index 1 is the change caused by the two requests, read before the first event is erased and
    // the indexes move down by one.
    const double shownAgainAt = t[1];
    t.erase(t.begin());  // the first picture, before the two requests: the rotation starts again from them
    ASSERT_EQ(t.size(), 3u);
    EXPECT_NEAR(t[1] - t[0], 10.0, 0.05);
    EXPECT_NEAR(t[2] - t[1], 10.0, 0.05);
    EXPECT_LT(start, shownAgainAt);
}

TEST(CrossPromotionBanner, DoesNotChangeWhileANetworkBannerIsLoadedAndTapsOpenItsStorePage) {
    TempDir dir;
    PromoRig rig(dir.path);
    rig.ServeAll(PromoDataFile({}, {"com.pub.alpha"}, 3), {"com.pub.alpha"});
    rig.Load();
    rig.tw.StepSeconds(0.5);
    rig.Click("CrossPromotionBanner");
    EXPECT_EQ(rig.tw.world.device.openedUrls().back(), "market://details?id=com.pub.alpha");
    // Counted after the tap, so an event logged by the tap itself is not mistaken for a change of
    // picture.
    const size_t shown = rig.Events("promo").size();
    rig.ads->checkAdBannerLoaded = true;
    rig.tw.StepSeconds(10.0);
    EXPECT_EQ(rig.Events("promo").size(), shown);
}

// ---- The interstitial ----

struct InterstitialRig {
    // Must stay above the rig: members are built in the order they are declared and destroyed in
    // reverse, so the directory exists before the rig reads its path and outlives it.
    TempDir dir;
    PromoRig rig{dir.path};
    // One entry for each call of the completion callback, so a double completion shows as a second
    // entry.
    std::vector<std::string> completed;
    InterstitialRig() {
        rig.ServeAll(PromoDataFile({"com.pub.alpha"}, {"com.pub.beta"}), {"com.pub.alpha", "com.pub.beta"});
        rig.Load();
        rig.tw.StepSeconds(0.5);
        // Neither silent nor full, so the tests can tell muting (0) and the value set on closing
        // (1) from a volume nobody touched.
        rig.sound->volume = 0.6f;
    }
    // Goes through the ads manager rather than straight to the promotion, so the choice between
    // the network and the promotion is tested as well. The callback holds `this`, so the struct
    // must stay in place until it has run.
    void Show() {
        rig.ads->ShowInterstitial([this](const std::string& text) { completed.push_back(text); });
    }
};

// The same call is made twice with only the network's readiness changed. While the promotion's
// panel is up, the sound is muted and the banner is hidden.
TEST(CrossPromotionInterstitial, ServesOnlyWhenTheNetworkHasNone) {
    InterstitialRig r;
    r.rig.network->interstitialReady = true;
    r.Show();
    EXPECT_FALSE(r.rig.promo->interstitialADPanel->activeSelf());
    EXPECT_EQ(r.rig.network->interstitialShownAt.size(), 1u);
    r.rig.network->interstitialReady = false;
    r.Show();
    EXPECT_TRUE(r.rig.promo->interstitialADPanel->activeSelf());
    EXPECT_EQ(r.rig.sound->volume, 0.0f);
    EXPECT_FALSE(r.rig.tw.world.FindObject("CrossPromotionBanner")->activeSelf());
}

TEST(CrossPromotionInterstitial, ClosingCompletesOnceRestoresTheAudioAndAsksForTheBannerAgain) {
    InterstitialRig r;
    r.Show();
    // Switched off by hand before closing, so finding it enabled afterwards can only be the work
    // of the close.
    r.rig.tw.world.FindComponent<platform::AudioListener>()->SetEnabled(false);
    const int bannerRequests = static_cast<int>(r.rig.Events("ad").size());
    r.rig.Click("CrossPromotionClose");
    // The panel is already hidden for this click and the next one, so neither may complete again
    // or open a store page.
    r.rig.Click("CrossPromotionClose");
    r.rig.Click("CrossPromotionPicture");
    EXPECT_EQ(r.completed, std::vector<std::string>{"Cross-promotion Interstitial"});
    EXPECT_EQ(r.rig.sound->volume, 1.0f);
    EXPECT_FALSE(r.rig.promo->interstitialADPanel->activeSelf());
    EXPECT_TRUE(r.rig.tw.world.FindObject("Listener")->GetComponent<platform::AudioListener>()->enabled());
    EXPECT_TRUE(r.rig.tw.LogContains("CrossPromotion: Closing interstitial AD CP"));
    EXPECT_GT(static_cast<int>(r.rig.Events("ad").size()), bannerRequests);  // the manager's banner request
    EXPECT_TRUE(r.rig.tw.world.device.openedUrls().total() == 0);
    // The banner is requested at once on closing, but the test gives it some frames before it
    // looks for the object.
    r.rig.tw.StepSeconds(0.5);
    EXPECT_TRUE(r.rig.tw.world.FindObject("CrossPromotionBanner")->activeSelf());
}

TEST(CrossPromotionInterstitial, BackClosesItAsItsCloseButtonDoesAndIsLeftToTheSceneOtherwise) {
    InterstitialRig r;
    // False means the request was not used, which lets the scene handle Back. With the panel up,
    // the same request sent through the world returns true and closes it.
    EXPECT_FALSE(r.rig.promo->OnBackRequested()) << "nothing shown: the scene answers";
    r.Show();
    ASSERT_TRUE(r.rig.promo->interstitialADPanel->activeSelf());
    EXPECT_TRUE(r.rig.tw.world.RequestBack());
    EXPECT_FALSE(r.rig.promo->interstitialADPanel->activeSelf());
    EXPECT_EQ(r.completed, std::vector<std::string>{"Cross-promotion Interstitial"});
    // Back must act as the close button and not as a tap on the picture: it completes the ad but
    // opens no store page.
    EXPECT_TRUE(r.rig.tw.world.device.openedUrls().total() == 0);
}

// The second click lands after the first has completed the ad, so it must not add a completion, a
// store page or a later event than "tapped".
TEST(CrossPromotionInterstitial, TappingThePictureOrGetItOpensTheStorePageAndCompletesOnce) {
    for (const char* button : {"CrossPromotionPicture", "CrossPromotionGetButton"}) {
        InterstitialRig r;
        r.Show();
        r.rig.Click(button);
        r.rig.Click(button);
        EXPECT_EQ(r.completed, std::vector<std::string>{"Cross-promotion Interstitial"}) << button;
        EXPECT_EQ(r.rig.tw.world.device.openedUrls().back(), "market://details?id=com.pub.alpha");
        EXPECT_EQ(r.rig.tw.world.device.openedUrls().total(), 1u);
        EXPECT_EQ(r.rig.sound->volume, 1.0f);
        const auto promo = r.rig.Events("promo");
        EXPECT_EQ(promo.back()["event"], "tapped");
        EXPECT_EQ(promo.back()["storeID"], "com.pub.alpha");
    }
}

// Loading can finish with nothing to show. The only game is this one, so the ready flag becomes
// true over an empty list, and the ads manager must still report no interstitial.
TEST(CrossPromotionInterstitial, IsNotOfferedWhenEveryGameWasLeftOut) {
    TempDir dir;
    PromoRig rig(dir.path);
    rig.ServeAll(PromoDataFile({testing_support::kOwnId}, {}), {});
    rig.Load();
    rig.tw.StepSeconds(0.5);
    EXPECT_TRUE(rig.promo->_isCrossPromotionInterstitialReady);
    EXPECT_FALSE(rig.ads->CheckInterstitialIsLoaded());
    // Skips the manager's check to show that the promotion guards itself: with an empty list it
    // logs and leaves the panel closed instead of picking a picture.
    rig.promo->ShowCrossPromotionInterstitialAD();
    EXPECT_FALSE(rig.promo->interstitialADPanel->activeSelf());
    EXPECT_TRUE(rig.tw.LogContains("CrossPromotion: CrossPromotion Interstitial is not ready yet!"));
}
