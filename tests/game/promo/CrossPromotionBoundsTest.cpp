// The cross-promotion bounded whatever its data file says: the games a list promotes, the memory it
// holds (many large pictures, from the server and from the device copy), the decoding a frame does, only
// the pictures in use kept decoded and at the size they are drawn at; a game whose picture keeps failing
// is left out for the run while the others load, and so is one whose device copy turns out damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "game/promo/PromoRig.h"
#include "support/TempDir.h"

using namespace snackline;
using platform::WebOutcome;
using platform::WebResponse;
using testing_support::kPromoData;
using testing_support::PromoDataFile;
using testing_support::PromoPicture;
using testing_support::PromoRig;
using testing_support::TempDir;

namespace {

std::vector<std::string> Games(int n, const std::string& stem = "com.pub.game") {
    std::vector<std::string> ids;
    for (int i = 0; i < n; ++i) ids.push_back(stem + std::to_string(i));
    return ids;
}

// A smooth picture (it compresses well, as a promotion's pictures do).
std::vector<uint8_t> SmoothPng(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(x * 255 / w);
            p[1] = static_cast<uint8_t>(y * 255 / h);
            p[2] = static_cast<uint8_t>((x + y) & 0xFF);
            p[3] = 255;
        }
    return platform::EncodePng(w, h, px);
}

// The promotion's pictures in the picture library.
struct Decoded {
    int count = 0;
    size_t bytes = 0;
    int widest = 0, tallest = 0;
};
Decoded PromoPictures(const platform::World& world, const std::string& kind) {
    Decoded d;
    for (const auto& [name, picture] : world.pictures.all())
        if (name.starts_with("CrossPromotion/" + kind)) {
            ++d.count;
            d.bytes += picture.rgba.size();
            d.widest = std::max(d.widest, picture.width);
            d.tallest = std::max(d.tallest, picture.height);
        }
    return d;
}

int ErrorLines(const PromoRig& rig, const std::string& text) {
    int n = 0;
    for (const auto& e : rig.Events("log"))
        if (e["level"] == "error" && e["text"].get<std::string>().find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace

TEST(CrossPromotionBounds, AListPromotesTwentyGamesAtMostAndSaysSoOnceForTheServerAndTheDeviceCopy) {
    TempDir dir;
    const std::vector<std::string> interstitial = Games(30, "com.pub.i"), banner = Games(25, "com.pub.b");
    for (const bool later : {false, true}) {
        PromoRig rig(dir.path);
        std::vector<std::string> all = interstitial;
        all.insert(all.end(), banner.begin(), banner.end());
        if (!later) rig.ServeAll(PromoDataFile(interstitial, banner), all);
        rig.Load();
        rig.tw.StepSeconds(2.0);
        EXPECT_EQ(rig.promo->interstitialStoreID,
                  std::vector<std::string>(interstitial.begin(), interstitial.begin() + 20))
            << later;
        EXPECT_EQ(rig.promo->bannerStoreID.size(), 20u);
        EXPECT_EQ(ErrorLines(rig, "the interstitial list names 30 games; only the first 20 are promoted"), 1) << later;
        EXPECT_EQ(ErrorLines(rig, "the banner list names 25 games; only the first 20 are promoted"), 1) << later;
        EXPECT_TRUE(rig.Has("Interstitial19.png"));
        EXPECT_FALSE(rig.Has("Interstitial20.png"));
        EXPECT_EQ(rig.Requests(PromoPicture("com.pub.i20")), 0u);
        EXPECT_EQ(rig.web->requested().size(), later ? 0u : 41u);  // the data file and 40 pictures
        EXPECT_TRUE(rig.promo->IsCrossPromotionInterstitialIsLoaded());
    }
}

// 150 games of large pictures each list, from the server and then from the device copy: the promotion
// stays under its memory budget and its decoding under its budget a frame; only the pictures in use are
// decoded, each at most at the size it is drawn at.
TEST(CrossPromotionBounds, ManyLargePicturesStayWithinTheMemoryAndTheDecodingBudgets) {
    TempDir dir;
    const std::vector<std::string> ids = Games(150);
    const std::vector<uint8_t> large = SmoothPng(1024, 1024);
    for (const bool later : {false, true}) {
        PromoRig rig(dir.path);
        if (!later) {
            rig.web->ServeText(kPromoData, PromoDataFile(ids, ids, 3));
            for (const std::string& id : ids) rig.web->Serve(PromoPicture(id), large);
        }
        rig.Load();
        size_t mostInAFrame = 0;
        int framesDecoding = 0;
        const auto check = [&] {
            const size_t decoded = rig.promo->DecodedPixelsThisFrame();
            mostInAFrame = std::max(mostInAFrame, decoded);
            framesDecoding += decoded > 0;
            const Decoded interstitial = PromoPictures(rig.tw.world, "Interstitial");
            const Decoded banner = PromoPictures(rig.tw.world, "Banner");
            ASSERT_LE(interstitial.count, 1);
            ASSERT_LE(banner.count, 2);
            ASSERT_LE(interstitial.widest, 960);  // the picture box of the panel
            ASSERT_LE(banner.tallest, 150);       // the strip
        };
        for (int frame = 0; frame < 60 * 30; ++frame) {
            rig.tw.Step();
            check();
            // Shown and closed every few seconds, so that other pictures are drawn and decoded.
            if (frame % 200 == 100 && rig.promo->IsCrossPromotionInterstitialIsLoaded()) {
                rig.promo->ShowCrossPromotionInterstitialAD();
                rig.Click("CrossPromotionClose");
                check();
            }
        }
        EXPECT_TRUE(rig.promo->IsCrossPromotionInterstitialIsLoaded()) << later;
        EXPECT_EQ(rig.promo->interstitialStoreID.size(), 20u);
        EXPECT_GE(rig.Events("promo").size(), 9u);  // banner turns and interstitials
        EXPECT_LE(rig.promo->memory.peak(), rig.promo->memory.budget());
        EXPECT_LE(mostInAFrame, rig.promo->decodePixelsPerFrame);
        // A 1024x1024 picture takes eight frames' budgets; the server's forty are each checked once too.
        EXPECT_GE(framesDecoding, later ? 8 * 3 : 8 * 40) << later;
        // Every picture is kept byte for byte as it came.
        EXPECT_EQ(platform::Device::ReadAllBytes(rig.Folder() / "Banner7.png"), large);
    }
}

TEST(CrossPromotionBounds, OnlyThePicturesInUseStayDecodedAtTheSizeTheyAreDrawnAt) {
    const std::vector<std::string> ids = Games(3);
    const std::vector<uint8_t> wide = SmoothPng(2000, 1000);
    // One world at a time: the first on the reference screen, the second on a window twice as large.
    for (const bool larger : {false, true}) {
        TempDir dir;
        PromoRig rig(dir.path);
        if (larger) rig.tw.world.screen = {2160, 3840};
        rig.web->ServeText(kPromoData, PromoDataFile(ids, ids, 3));
        for (const std::string& id : ids) rig.web->Serve(PromoPicture(id), wide);
        rig.Load();
        rig.tw.StepSeconds(3.0);
        ASSERT_TRUE(rig.promo->IsCrossPromotionInterstitialIsLoaded());
        const Decoded interstitial = PromoPictures(rig.tw.world, "Interstitial");
        const Decoded banner = PromoPictures(rig.tw.world, "Banner");
        EXPECT_EQ(interstitial.count, 1);
        EXPECT_LE(banner.count, 2);
        // 2000x1000 into the 960x1340 picture box, and into the 1080x150 strip, in screen pixels.
        EXPECT_EQ(interstitial.widest, larger ? 1920 : 960);
        EXPECT_EQ(interstitial.tallest, larger ? 960 : 480);
        EXPECT_EQ(banner.widest, larger ? 600 : 300);
        EXPECT_EQ(banner.tallest, larger ? 300 : 150);
    }
}

// A picture that keeps failing leaves its game out for the run after its tries; the games after it load.
struct FailingCase {
    const char* name;
    WebResponse reply;
    int tries;  // how often it is asked for
};

void PrintTo(const FailingCase& c, std::ostream* os) {
    *os << c.name;
}

class CrossPromotionFailingPicture : public testing::TestWithParam<FailingCase> {};

TEST_P(CrossPromotionFailingPicture, LeavesItsGameOutAfterItsTriesAndTheOthersLoad) {
    const FailingCase& c = GetParam();
    TempDir dir;
    PromoRig rig(dir.path);
    const std::vector<std::string> ids = {"com.pub.alpha", "com.pub.broken", "com.pub.gamma"};
    rig.ServeAll(PromoDataFile(ids, {}), {"com.pub.alpha", "com.pub.gamma"});
    rig.web->Serve(PromoPicture("com.pub.broken"), c.reply);
    rig.Load();
    rig.tw.StepSeconds(20.0);
    EXPECT_EQ(rig.Requests(PromoPicture("com.pub.broken")), static_cast<size_t>(c.tries));
    EXPECT_EQ(rig.promo->interstitialStoreID, (std::vector<std::string>{"com.pub.alpha", "com.pub.gamma"}));
    EXPECT_TRUE(rig.promo->IsCrossPromotionInterstitialIsLoaded());
    EXPECT_FALSE(rig.Has("Interstitial1.png"));
    EXPECT_TRUE(rig.Has("Interstitial2.png"));
    EXPECT_EQ(ErrorLines(rig, "the interstitial game 1 is left out for this run after " + std::to_string(c.tries)), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, CrossPromotionFailingPicture,
    testing::Values(FailingCase{"ServerDown", {WebOutcome::Failed, 0, {}, "connection refused"}, 4},
                    FailingCase{"NotAPng", {WebOutcome::Ok, 200, {'G', 'I', 'F', '8', '9', 'a'}, {}}, 4},
                    FailingCase{"CutShort",
                                {WebOutcome::Ok,
                                 200,
                                 [] {
                                     std::vector<uint8_t> png = SmoothPng(64, 64);
                                     png.resize(png.size() / 2);
                                     return png;
                                 }(),
                                 {}},
                                4},
                    FailingCase{"PastTheSizeLimits",
                                {WebOutcome::Ok, 200, testing_support::PatchedPngSize(SmoothPng(8, 8), 4096, 4096), {}},
                                4}),
    [](const testing::TestParamInfo<FailingCase>& info) { return std::string(info.param.name); });

TEST(CrossPromotionBounds, APictureThatCouldNeverFitTheBudgetIsNotAskedForAtAll) {
    TempDir dir;
    PromoRig rig(dir.path);
    rig.promo->memory = PromoMemory(3u << 20);  // less than a picture's download cap
    rig.ServeAll(PromoDataFile({"com.pub.alpha"}, {}), {"com.pub.alpha"});
    rig.Load();
    rig.tw.StepSeconds(2.0);
    EXPECT_EQ(rig.Requests(PromoPicture("com.pub.alpha")), 0u);
    EXPECT_TRUE(rig.promo->_isCrossPromotionInterstitialReady);
    EXPECT_FALSE(rig.promo->IsCrossPromotionInterstitialIsLoaded());
    EXPECT_EQ(ErrorLines(rig, "does not fit the promotion's memory budget"), 1);
    EXPECT_EQ(rig.promo->memory.used(), 0u);
}

TEST(CrossPromotionBounds, APictureThatCannotBeWrittenStaysInMemoryForTheRun) {
    TempDir dir;
    PromoRig rig(dir.path);
    // A folder where the picture file would go: the device copy cannot be written.
    std::filesystem::create_directories(rig.Folder() / "Interstitial0.png");
    rig.ServeAll(PromoDataFile({"com.pub.alpha"}, {}), {"com.pub.alpha"});
    rig.Load();
    rig.tw.StepSeconds(1.0);
    EXPECT_TRUE(rig.tw.LogContains("the picture is kept in memory for this run"));
    ASSERT_TRUE(rig.promo->IsCrossPromotionInterstitialIsLoaded());
    EXPECT_GE(rig.promo->memory.used(),
              platform::EncodePng(6, 4, testing_support::PromoPixels("com.pub.alpha")).size());
    rig.promo->ShowCrossPromotionInterstitialAD();
    EXPECT_EQ(rig.promo->interstitialADImage->sprite.name, "CrossPromotion/Interstitial0");
    EXPECT_NE(rig.tw.world.pictures.Find("CrossPromotion/Interstitial0"), nullptr);
}

TEST(CrossPromotionBounds, ADeviceCopyFoundDamagedWhenItIsToBeShownLeavesItsGameOutAndAnotherShows) {
    TempDir dir;
    const std::vector<std::string> ids = {"com.pub.alpha", "com.pub.beta"};
    std::filesystem::path picture;
    {
        PromoRig first(dir.path);
        first.ServeAll(PromoDataFile(ids, {}), ids);
        first.Load();
        first.tw.StepSeconds(1.0);
        picture = first.Folder() / "Interstitial0.png";
    }
    // Its header is whole; its pixels are not.
    std::vector<uint8_t> bytes = *platform::Device::ReadAllBytes(picture);
    bytes.resize(40);
    std::ofstream(picture, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    PromoRig later(dir.path);
    later.tw.world.device.Seed(3);
    later.Load();
    later.tw.StepSeconds(1.0);
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(later.promo->IsCrossPromotionInterstitialIsLoaded()) << i;
        later.promo->ShowCrossPromotionInterstitialAD();
        EXPECT_EQ(later.promo->interstitialADImage->sprite.name, "CrossPromotion/Interstitial1");
        later.Click("CrossPromotionClose");
        later.tw.StepSeconds(0.2);
    }
    EXPECT_EQ(later.promo->interstitialStoreID, std::vector<std::string>{"com.pub.beta"});
    EXPECT_EQ(ErrorLines(later, "the interstitial game 0 is left out for this run"), 1);
    EXPECT_TRUE(later.web->requested().empty());
}
