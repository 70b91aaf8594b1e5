// The ground floor: the singleton bases (StaticInstance takes the latest, Singleton keeps the first and
// removes later ones, both clear when their object or their world goes, a second live world is refused
// loudly) and the helpers (primes, counts saturating within int32, children destroyed at the frame's end).
#include <gtest/gtest.h>

#include <limits>

#include "game/core/Helpers.h"
#include "game/core/Singleton.h"
#include "support/TestWorld.h"

using namespace snackline;
using testing_support::TestWorld;

namespace {

struct Probe : StaticInstance<Probe> {};
struct Solo : Singleton<Solo> {};

TEST(SingletonBases, StaticInstanceTakesTheLatestSingletonKeepsTheFirstAndBothClearWhenDestroyed) {
    TestWorld tw;
    auto* p1 = tw.world.CreateObject("p1")->AddComponent<Probe>();
    auto* p2 = tw.world.CreateObject("p2")->AddComponent<Probe>();
    EXPECT_EQ(Probe::Instance(), p2);
    (void)p1;
    auto* s1 = tw.world.CreateObject("s1")->AddComponent<Solo>();
    tw.world.CreateObject("s2")->AddComponent<Solo>();
    tw.Step();
    EXPECT_EQ(Solo::Instance(), s1);
    EXPECT_EQ(tw.world.FindObject("s2"), nullptr);
    tw.world.Destroy(&s1->gameObject());
    tw.Step();
    EXPECT_EQ(Solo::Instance(), nullptr);
    tw.world.Quit();
    EXPECT_EQ(Probe::Instance(), nullptr);
}

TEST(SingletonBases, WorldsOneAfterAnotherEachRegisterTheirOwn) {
    for (int round = 0; round < 3; ++round) {
        TestWorld tw;
        auto* s = tw.world.CreateObject("s")->AddComponent<Solo>();
        auto* p = tw.world.CreateObject("p")->AddComponent<Probe>();
        tw.Step();
        EXPECT_EQ(Solo::Instance(), s) << round;
        EXPECT_EQ(Probe::Instance(), p) << round;
        EXPECT_NE(tw.world.FindObject("s"), nullptr) << "not taken for a duplicate of the last world's";
    }
    EXPECT_EQ(Solo::Instance(), nullptr) << "a world that goes takes its registrations with it";
    EXPECT_EQ(Probe::Instance(), nullptr);
}

TEST(SingletonBasesDeathTest, ASecondLiveWorldIsRefusedLoudly) {
    TestWorld first;
    auto* s = first.world.CreateObject("s")->AddComponent<Solo>();
    auto* p = first.world.CreateObject("p")->AddComponent<Probe>();
    TestWorld second;
    EXPECT_DEBUG_DEATH(second.world.CreateObject("s")->AddComponent<Solo>(), "one live world");
    EXPECT_DEBUG_DEATH(second.world.CreateObject("p")->AddComponent<Probe>(), "one live world");
#ifdef NDEBUG
    second.Step();
    EXPECT_EQ(Solo::Instance(), s);
    EXPECT_EQ(Probe::Instance(), p);
    EXPECT_TRUE(second.LogContains("A second live world registered an instance of"));
    EXPECT_NE(second.world.FindObject("s"), nullptr) << "refused, not removed as a duplicate";
#else
    (void)s;
    (void)p;
#endif
}

TEST(HelpersTest, IsPrime) {
    const std::pair<int, bool> cases[] = {{1, false}, {2, true},   {3, true},  {4, false},
                                          {9, false}, {25, false}, {29, true}, {49, false}};
    for (auto [n, prime] : cases) EXPECT_EQ(Helpers::IsPrime(n), prime) << n;
}

TEST(HelpersTest, CountsSaturateWithinInt32) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const std::pair<int64_t, int32_t> cases[] = {
        {-1, 0}, {0, 0}, {41, 41}, {kMax, kMax}, {int64_t{kMax} + 1, kMax}, {int64_t{kMax} * 5, kMax}};
    for (auto [value, saturated] : cases) EXPECT_EQ(Helpers::Saturate(value), saturated) << value;
    EXPECT_EQ(Helpers::AddSaturated(kMax, 40), kMax);
    EXPECT_EQ(Helpers::AddSaturated(-5, 40), 35);
}

TEST(HelpersTest, DestroyChildrenIsDeferred) {
    TestWorld tw;
    platform::GameObject* parent = tw.world.CreateObject("parent");
    for (int i = 0; i < 3; ++i) tw.world.CreateObject("c", &parent->transform());
    Helpers::DestroyChildren(parent->transform());
    EXPECT_EQ(parent->transform().childCount(), 3);
    tw.Step();
    EXPECT_EQ(parent->transform().childCount(), 0);
}

}  // namespace
