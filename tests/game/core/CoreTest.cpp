// The ground floor: the registrations behind Instance() (the latest registered answers, it clears when its
// object, the app or its world goes, and each of two live worlds finds only its own) and the helpers (primes, counts
// saturating within int32, children destroyed at the frame's end).
#include <gtest/gtest.h>

#include <limits>

#include "game/core/Helpers.h"
#include "game/core/Singleton.h"
#include "support/TestWorld.h"

using namespace snackline;
using testing_support::TestWorld;

namespace {

// Passing itself as the template argument gives this type its own StaticInstance, apart from that
// of any other type.
struct Probe : StaticInstance<Probe> {};

TEST(Registrations, TheLatestRegisteredAnswersAndItsRegistrationClearsWhenItGoesOrTheAppQuits) {
    TestWorld tw;
    auto* p1 = tw.world.CreateObject("p1")->AddComponent<Probe>();
    auto* p2 = tw.world.CreateObject("p2")->AddComponent<Probe>();
    EXPECT_EQ(Probe::Instance(), p2);
    // The older object goes while the newer one holds the registration. Destruction is deferred,
    // so the Step is needed before the result means anything.
    tw.world.Destroy(&p1->gameObject());
    tw.Step();
    EXPECT_EQ(Probe::Instance(), p2) << "one that goes clears only its own registration";
    tw.world.Destroy(&p2->gameObject());
    tw.Step();
    EXPECT_EQ(Probe::Instance(), nullptr);
    auto* p3 = tw.world.CreateObject("p3")->AddComponent<Probe>();
    EXPECT_EQ(Probe::Instance(), p3);
    // The object p3 has not been destroyed here, so the null that follows comes from the quit
    // itself.
    tw.world.Quit();
    EXPECT_EQ(Probe::Instance(), nullptr);
}

// The world is destroyed at the end of each round, so a registration left behind by one round
// would show up in the next or after the loop.
TEST(Registrations, WorldsOneAfterAnotherEachRegisterTheirOwn) {
    for (int round = 0; round < 3; ++round) {
        TestWorld tw;
        auto* p = tw.world.CreateObject("p")->AddComponent<Probe>();
        tw.Step();
        EXPECT_EQ(Probe::Instance(), p) << round;
    }
    EXPECT_EQ(Probe::Instance(), nullptr) << "a world that goes takes its registrations with it";
}

// Two live worlds: each one's code finds its own, and code that runs for neither finds none, rather than
// the other world's.
TEST(Registrations, TwoLiveWorldsEachFindTheirOwnAndNeverTheOthers) {
    // Records what Instance() answers from inside its own world's update, where that world's code
    // is running.
    struct Asker : platform::Component {
        Probe* seen = nullptr;
        void Update() override { seen = Probe::Instance(); }
    };
    TestWorld first;
    auto* p1 = first.world.CreateObject("p")->AddComponent<Probe>();
    auto* a1 = first.world.CreateObject("a")->AddComponent<Asker>();
    EXPECT_EQ(Probe::Instance(), p1) << "the only live world answers";
    {
        // The inner block limits the second world's life, so that the last check runs with one
        // live world again.
        TestWorld second;
        auto* p2 = second.world.CreateObject("p")->AddComponent<Probe>();
        auto* a2 = second.world.CreateObject("a")->AddComponent<Asker>();
        EXPECT_EQ(Probe::Instance(), nullptr) << "outside both worlds' code";
        // Both worlds step before either answer is checked, so a second world's answer leaking
        // into the first one's update would show in a1->seen.
        second.Step();
        first.Step();
        EXPECT_EQ(a1->seen, p1);
        EXPECT_EQ(a2->seen, p2);
        {
            const platform::WorldScope inSecond(second.world);
            EXPECT_EQ(Probe::Instance(), p2);
            // The scope of the second world is still open here. Scopes nest, and this one closes
            // first.
            const platform::WorldScope inFirst(first.world);
            EXPECT_EQ(Probe::Instance(), p1) << "the innermost scope";
        }
        second.world.Quit();
        // The scope matters: outside both worlds Instance() was already null before the quit, so
        // only a question asked within the second world shows that its registration went.
        const platform::WorldScope inSecond(second.world);
        EXPECT_EQ(Probe::Instance(), nullptr) << "a world's quit clears only its own";
    }
    EXPECT_EQ(Probe::Instance(), p1) << "the only live world again";
}

TEST(HelpersTest, IsPrime) {
    // The squares 9, 25 and 49 catch a divisor search that stops just short of the square root.
    const std::pair<int, bool> cases[] = {{1, false}, {2, true},   {3, true},  {4, false},
                                          {9, false}, {25, false}, {29, true}, {49, false}};
    for (auto [n, prime] : cases) EXPECT_EQ(Helpers::IsPrime(n), prime) << n;
}

TEST(HelpersTest, CountsSaturateWithinInt32) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // The inputs are widened to 64 bits before the sum and the product, which would overflow in
    // int32. Negative values saturate to 0, not to the smallest int32.
    const std::pair<int64_t, int32_t> cases[] = {
        {-1, 0}, {0, 0}, {41, 41}, {kMax, kMax}, {int64_t{kMax} + 1, kMax}, {int64_t{kMax} * 5, kMax}};
    for (auto [value, saturated] : cases) EXPECT_EQ(Helpers::Saturate(value), saturated) << value;
    EXPECT_EQ(Helpers::AddSaturated(kMax, 40), kMax);
    // The result is -5 + 40 = 35, so a negative operand is added as it is; clamping it to 0 first
    // would give 40.
    EXPECT_EQ(Helpers::AddSaturated(-5, 40), 35);
}

TEST(HelpersTest, DestroyChildrenIsDeferred) {
    TestWorld tw;
    platform::GameObject* parent = tw.world.CreateObject("parent");
    for (int i = 0; i < 3; ++i) tw.world.CreateObject("c", &parent->transform());
    Helpers::DestroyChildren(parent->transform());
    // The children still count until the frame ends, so code that runs in the same frame must not
    // expect an empty parent.
    EXPECT_EQ(parent->transform().childCount(), 3);
    tw.Step();
    EXPECT_EQ(parent->transform().childCount(), 0);
}

}  // namespace
