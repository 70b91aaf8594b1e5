// The page swiper driven by scripted pointer drags: the strip follows the finger, the 20 % threshold
// (inclusive) in both directions, the first and last page, the page toggles, and the eased snap.
#include "game/shop/PageSwiper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShopRig.h"

using namespace snackline;
using platform::PointerAction;
using platform::Vector2;

namespace {

constexpr float kY = 1500.0f;  // where the finger goes down on the strip

struct SwiperRig : testing_support::ShopRig {
    PageSwiper* swiper = nullptr;
    std::vector<platform::Toggle*> dots;
    float rest = 0.0f;  // anchored x of the strip on its starting page

    // A strip of `pages` screens with page `start` on screen, and one toggle per page, all on.
    SwiperRig(int pages, int start, float easing = 0.5f) {
        rest = 540.0f * static_cast<float>(pages) - 1080.0f * static_cast<float>(start - 1);
        tw.world.BeginBuild();
        platform::GameObject* strip = Element("Strip", nullptr, rest, 960, 1080.0f * pages, 1920);
        strip->AddComponent<platform::Image>();
        swiper = strip->AddComponent<PageSwiper>();
        swiper->totalPages = pages;
        swiper->currentPage = start;
        swiper->easing = easing;
        for (int p = 0; p < pages; ++p) {
            platform::GameObject* dot = Element("Dot" + std::to_string(p), nullptr, 440.0f + 100 * p, 1850, 40, 40);
            dot->AddComponent<platform::Image>();
            dots.push_back(dot->AddComponent<platform::Toggle>());
        }
        swiper->indicators = dots;
        tw.world.EndBuild();
        tw.Step();  // the swiper starts and takes the strip's place as its rest
    }
    float X() const { return swiper->StripPosition().x; }
    // Presses, moves by dx in four steps and holds there (one frame each).
    void DragBy(float dx) {
        tw.backend.Pointer(PointerAction::Down, {540, kY});
        tw.Step();
        for (int k = 1; k <= 4; ++k) {
            tw.backend.Pointer(PointerAction::Move, {540 + dx * static_cast<float>(k) / 4, kY});
            tw.Step();
        }
    }
    void Release(float dx) {
        tw.backend.Pointer(PointerAction::Up, {540 + dx, kY});
        tw.Step();
    }
};

struct SwipeCase {
    std::string name;
    int pages, start;
    float dx;  // finger movement in reference pixels, positive to the right
    int page;
    bool togglesSet;  // false: the toggles keep their authored look (all on)
    std::string logged;
};
void PrintTo(const SwipeCase& c, std::ostream* os) {
    *os << c.name;
}

class Swipe : public testing::TestWithParam<SwipeCase> {};

TEST_P(Swipe, FollowsTheFingerThenSnapsToItsPage) {
    const SwipeCase& c = GetParam();
    SwiperRig rig(c.pages, c.start);
    rig.DragBy(c.dx);
    EXPECT_FLOAT_EQ(rig.X(), rig.rest + c.dx) << "the strip follows the finger";
    EXPECT_FLOAT_EQ(rig.swiper->StripPosition().y, 960.0f);
    rig.Release(c.dx);
    EXPECT_TRUE(rig.tw.world.log.Contains(c.logged)) << "the drag fraction is logged";
    rig.tw.StepSeconds(0.5);
    const float page = rig.rest - 1080.0f * static_cast<float>(c.page - c.start);
    EXPECT_EQ(rig.swiper->currentPage, c.page);
    EXPECT_EQ(rig.X(), page);
    EXPECT_EQ(rig.swiper->panelLocation.x, page);
    EXPECT_EQ(rig.swiper->StripPosition().y, 960.0f);
    for (size_t j = 0; j < rig.dots.size(); ++j)
        EXPECT_EQ(rig.dots[j]->isOn, !c.togglesSet || static_cast<int>(j) + 1 == c.page) << "toggle " << j;
}

INSTANTIATE_TEST_SUITE_P(PageSwiper, Swipe,
                         testing::Values(SwipeCase{"LeftJustUnder20PercentSnapsBack", 3, 1, -215, 1, false, "0.199074"},
                                         SwipeCase{"LeftExactly20PercentTurns", 3, 1, -216, 2, true, "0.2"},
                                         SwipeCase{"Left30PercentOnFirstOfThree", 3, 1, -324, 2, true, "0.3"},
                                         SwipeCase{"LeftFromTheMiddlePage", 3, 2, -300, 3, true, "0.277778"},
                                         SwipeCase{"RightExactly20PercentTurnsBack", 3, 2, 216, 1, true, "-0.2"},
                                         SwipeCase{"RightJustUnder20PercentSnapsBack", 3, 2, 215, 2, false,
                                                   "-0.199074"},
                                         SwipeCase{"RightOnTheFirstPageSnapsBack", 3, 1, 500, 1, true, "-0.462963"},
                                         SwipeCase{"LeftOnTheLastPageSnapsBack", 3, 3, -500, 3, true, "0.462963"},
                                         SwipeCase{"OnePageNeverTurns", 1, 1, -500, 1, true, "0.462963"}),
                         [](const testing::TestParamInfo<SwipeCase>& i) { return i.param.name; });

// Frame k after the release places the strip at smoothstep(k * dt / easing) of the way.
TEST(PageSwiper, TheSnapEasesInAndOutOverItsDurationAndEndsExactlyOnThePage) {
    for (float easing : {0.5f, 0.25f}) {
        SCOPED_TRACE(easing);
        SwiperRig rig(3, 1, easing);
        rig.DragBy(-324);
        const float from = rig.X(), to = rig.rest - 1080.0f;
        rig.Release(-324);
        int k = 1;
        for (;; ++k) {
            const float t = std::min(1.0f, static_cast<float>(k) * rig.tw.dt / easing);
            EXPECT_NEAR(rig.X(), from + (to - from) * t * t * (3 - 2 * t), 0.01f) << "frame " << k;
            if (t >= 1.0f) break;
            rig.tw.Step();
        }
        EXPECT_EQ(k, static_cast<int>(std::lround(easing * 60)));
        EXPECT_EQ(rig.X(), to);
        rig.tw.Step();
        EXPECT_EQ(rig.tw.world.tweens.ActiveCount(), 0u) << "the move is over";
    }
}

TEST(PageSwiper, ANegativeSnapDurationIsLoggedAndSnapsAtOnce) {
    SwiperRig rig(2, 1, -1.0f);
    rig.DragBy(-300);
    rig.Release(-300);
    EXPECT_EQ(rig.X(), rig.rest - 1080.0f);
    EXPECT_TRUE(rig.tw.LogContains("a snap of -1.000000 s is taken as 0 s"));
}

// A second swipe while the first snap still runs: both moves go on, the later one places last, and
// the strip ends on the page the swipes added up to.
TEST(PageSwiper, ASwipeDuringASnapTurnsOnFromTheNewPage) {
    SwiperRig rig(3, 1);
    rig.DragBy(-300);
    rig.Release(-300);
    rig.tw.StepSeconds(0.1);
    rig.DragBy(-300);
    rig.Release(-300);
    rig.tw.StepSeconds(0.6);
    EXPECT_EQ(rig.swiper->currentPage, 3);
    EXPECT_EQ(rig.X(), rig.rest - 2160.0f);
    EXPECT_TRUE(rig.dots[2]->isOn);
    EXPECT_FALSE(rig.dots[1]->isOn);
}

}  // namespace
