// AdsManager: creation and registration, the splash switch, the walks over the providers, the banner
// hand-over between providers, and the settings file. Providers are fakes that journal every call.
#include "game/ads/AdsManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "support/TestWorld.h"

using namespace snackline;
using testing_support::TestWorld;
using Account = AdsManager::Account;
namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

// What a fake provider answers.
struct Script {
    // The three readiness answers are independent of acceptsShow, so a script can claim an ad is
    // ready and still refuse to show it. The walk tests need that combination.
    bool interstitialReady = false;
    bool rewardReady = false;
    bool bannerHeld = false;
    bool acceptsShow = true;  // the answer of ShowInterstitial and ShowRewardedAd
};

// Journals every call as "<name>.<operation>" into a journal shared by the providers of a test. It keeps
// the callbacks of a show it accepts and settles them only when the test says so.
class FakeProvider : public platform::Component, public IAdsProvider {
public:
    // The journal is kept by reference and must outlive the provider. In the initialiser list the
    // outer `script` is the member and the inner one the parameter.
    FakeProvider(Strings& journal, std::string name, Script script)
        : script(script), journal_(journal), name_(std::move(name)) {}

    // A copy, read afresh by each check and show, so changing it on one fake affects that
    // provider's later answers and no other's.
    Script script;

    // What an SDK's closed or reward event leads to.
    void Complete(const std::string& text) { CompleteAdResult(complete_, skipped_, failed_, text); }
    // What a provider does once its banner has loaded.
    void ReportBannerLoaded() { AdsManager::Instance()->DestroyBannerAdapters(this); }

    // Journalled separately from Initialize so that a test can tell when a provider was attached
    // from when it was started.
    void OnEnable() override { Note("OnEnable"); }
    void Initialize() override { Note("Initialize"); }
    // Takes the request whatever the script says and drops the callbacks, so Complete() settles
    // nothing that came in through a banner request.
    bool ShowBannerAd(const AdResultCallback&, const AdResultCallback&, const AdResultCallback&) override {
        Note("ShowBannerAd");
        return true;
    }
    // The call is journalled before Take() decides, so a refused show still appears in the journal
    // as an attempt.
    bool ShowInterstitial(const AdResultCallback& c, const AdResultCallback& s, const AdResultCallback& f) override {
        Note("ShowInterstitial");
        return Take(c, s, f);
    }
    bool ShowRewardedAd(const AdResultCallback& c, const AdResultCallback& s, const AdResultCallback& f) override {
        Note("ShowRewardedAd");
        return Take(c, s, f);
    }
    void LoadBannerAD() override { Note("LoadBannerAD"); }
    void LoadInterstitialAD() override { Note("LoadInterstitialAD"); }
    void LoadRewardedAD() override { Note("LoadRewardedAD"); }
    void LoadAppOpenAD() override { Note("LoadAppOpenAD"); }
    bool CheckRewardIsAvailable() override {
        Note("CheckRewardIsAvailable");
        return script.rewardReady;
    }
    bool CheckInterstitialIsAvailable() override {
        Note("CheckInterstitialIsAvailable");
        return script.interstitialReady;
    }
    bool CheckBannerIsAvailable() override {
        Note("CheckBannerIsAvailable");
        return script.bannerHeld;
    }
    void DestroyBanner() override { Note("DestroyBanner"); }
    // The manager's log lines carry this text, which is why the tests expect entries such as
    // "provider : Fake A".
    std::string DisplayText() const override { return "Fake " + name_; }

private:
    void Note(const char* op) { journal_.push_back(name_ + "." + op); }
    // A refusal returns before anything is stored, so the provider keeps whatever callbacks it
    // held before, none if it never accepted a show. Accepting a second show replaces the
    // callbacks of the first.
    bool Take(const AdResultCallback& c, const AdResultCallback& s, const AdResultCallback& f) {
        if (!script.acceptsShow) return false;
        complete_ = c;
        skipped_ = s;
        failed_ = f;
        return true;
    }
    Strings& journal_;
    std::string name_;
    // Empty until a show is accepted. The request tests call Complete() on every provider,
    // including those that took nothing, and count on empty callbacks being passed over.
    AdResultCallback complete_, skipped_, failed_;
};

// Opens the manager's provider list and stored callbacks to the tests.
struct ProbedAdsManager : AdsManager {
    using AdsManager::_adsProviders;
    using AdsManager::_onCompleteInterstitialAdCallBack;
    using AdsManager::_onFailedInterstitialAdCallBack;
    using AdsManager::_onSkippedInterstitialAdCallBack;
};

// One provider to attach: the name becomes the prefix of its journal entries, the script its
// answers.
struct NamedScript {
    std::string name;
    Script script;
};

// A fresh world with a journal that outlives it (its teardown still runs provider hooks).
struct AdsRig {
    // Members are destroyed in reverse order of declaration, so the journal has to stay above the
    // world: hooks run during the world's teardown may still append to it.
    Strings journal;
    TestWorld tw;

    // Configures a manager the way the start-up step does, kept across scene loads and inside a build
    // scope, so that it wakes with its settings; its first update attaches one fake provider per entry, in
    // order.
    ProbedAdsManager* Build(const std::vector<NamedScript>& providers, Account account = Account::GooglePlay,
                            AdsManager::SplashSceneSwitcher splash = AdsManager::SplashSceneSwitcher::Disable) {
        ProbedAdsManager* m = nullptr;
        tw.world.BuildPersistent([&](platform::World& w) {
            m = w.CreateObject("Ads")->AddComponent<ProbedAdsManager>();
            m->accountName = account;
            m->splashSceneSwitch = splash;
            // Each factory copies its entry because it runs at the manager's first update, when
            // the caller's provider list is usually a temporary already gone. It also captures
            // this rig for the journal, so the rig must stay where it is while the world lives.
            for (const NamedScript& p : providers)
                m->providerFactories.push_back([this, p](AdsManager& owner) -> IAdsProvider* {
                    // Adding the fake to the manager's own game object makes it share that
                    // object's scene and lifetime.
                    return owner.gameObject().AddComponent<FakeProvider>(journal, p.name, p.script);
                });
        });
        return m;
    }
    // A manager whose providers are attached and initialised, with the journal cleared.
    ProbedAdsManager* Running(const std::vector<NamedScript>& providers) {
        // One step is enough to attach and initialise. Only the journal is cleared afterwards: the
        // world's log and events keep what start-up wrote, so a test that reads them from the
        // beginning also asserts that start-up wrote nothing there.
        ProbedAdsManager* m = Build(providers);
        tw.Step();
        journal.clear();
        return m;
    }
    // The index is the attachment order, which is the order of the list given to Build(). A wrong
    // index throws from at(), and a provider that is not a fake gives null.
    static FakeProvider* Fake(ProbedAdsManager* m, size_t i) {
        return dynamic_cast<FakeProvider*>(m->_adsProviders.at(i));
    }

    // Log lines after the first `from` ever written (a lines().total()), as "E:text" (error) or "I:text".
    Strings LogSince(uint64_t from) const {
        Strings out;
        const auto& lines = tw.world.log.lines();
        // The log may have dropped its oldest lines, so numbers counted over all lines ever
        // written are turned into positions among the kept ones. With 12 written and 10 kept,
        // firstKept is 2: a `from` of 0 starts at number 2, position 0, and a `from` of 11 reads
        // only position 9. Dropped lines are skipped without notice.
        const uint64_t firstKept = lines.total() - lines.size();
        for (uint64_t n = std::max(from, firstKept); n < lines.total(); ++n) {
            const auto& line = lines[static_cast<size_t>(n - firstKept)];
            out.push_back((line.error ? "E:" : "I:") + line.text);
        }
        return out;
    }
    // The "ad" events so far, as "format/event".
    Strings AdEvents() const {
        Strings out;
        for (const std::string& line : tw.world.events.lines()) {
            // The parsed value is not const, so looking up a missing "type" yields null and the
            // line is passed over. An "ad" event must have a string "format" and "event",
            // otherwise get() throws and the test fails.
            auto j = nlohmann::json::parse(line);
            if (j["type"] == "ad") out.push_back(j["format"].get<std::string>() + "/" + j["event"].get<std::string>());
        }
        return out;
    }
};

// Leaves acceptsShow at its default of true, so this provider answers yes to each check and also
// takes a show.
const Script kReady{.interstitialReady = true, .rewardReady = true, .bannerHeld = true};

TEST(AdsManagerCreation, WithoutAccountLogsAndNeverRegistersNorPreparesProviders) {
    AdsRig rig;
    // The splash switch is enabled here so that the missing LoadMainScene call below can only come
    // from the missing account, not from a switch that is off.
    ProbedAdsManager* m = rig.Build({{"A", kReady}}, Account::None, AdsManager::SplashSceneSwitcher::Enable);
    EXPECT_EQ(rig.LogSince(0), Strings{"E:No Account Selected!"});
    EXPECT_EQ(AdsManager::Instance(), nullptr);
    EXPECT_FALSE(m->IsInvoking("LoadMainScene"));
    rig.tw.Step(3);
    EXPECT_TRUE(rig.journal.empty()) << "the first update attaches and initialises nothing";
    EXPECT_TRUE(m->_adsProviders.empty());
}

// A manager without account reached anyway: providers attached by hand answer yes to everything, so a
// false answer or an untouched provider shows the account check, not an empty list.
TEST(AdsManagerCreation, OperationsWithoutAccountAreGuardedAsListed) {
    struct Case {
        const char* op;
        std::function<bool(AdsManager&)> run;  // the answer of a question; false for the others
        Strings log;
        Strings calls;
    };
    const Strings noAccount{"E:No Account Selected!"};
    // The rows fall into three groups. The first six log the account error and leave the provider
    // alone; ShowBanner returns without a log line or a provider call; InitializeAds, LoadRewardAD
    // and DestroyBannerAdapters do not look at the account and reach the provider.
    const std::vector<Case> cases = {
        {"ShowInterstitial",
         [](AdsManager& m) {
             m.ShowInterstitial();
             return false;
         },
         noAccount,
         {}},
        {"ShowRewardAd",
         [](AdsManager& m) {
             m.ShowRewardAd();
             return false;
         },
         noAccount,
         {}},
        {"DestroyBanner",
         [](AdsManager& m) {
             m.DestroyBanner();
             return false;
         },
         noAccount,
         {}},
        {"CheckIsBannerLoaded", [](AdsManager& m) { return m.CheckIsBannerLoaded(); }, noAccount, {}},
        {"CheckInterstitialIsLoaded", [](AdsManager& m) { return m.CheckInterstitialIsLoaded(); }, noAccount, {}},
        {"IsRewardReadyAvailable", [](AdsManager& m) { return m.IsRewardReadyAvailable(); }, noAccount, {}},
        {"ShowBanner",
         [](AdsManager& m) {
             m.ShowBanner();
             return false;
         },
         {},
         {}},
        {"InitializeAds",
         [](AdsManager& m) {
             m.InitializeAds();
             return false;
         },
         {},
         {"A.Initialize"}},
        {"LoadRewardAD",
         [](AdsManager& m) {
             m.LoadRewardAD();
             return false;
         },
         {},
         {"A.LoadRewardedAD"}},
        {"DestroyBannerAdapters",
         [](AdsManager& m) {
             // Null matches no provider, so nobody is spared and even the single provider loses
             // its banner.
             m.DestroyBannerAdapters(nullptr);
             return false;
         },
         {"I:provider : Fake A"},
         {"A.DestroyBanner"}},
    };
    AdsRig rig;
    ProbedAdsManager* m = rig.Build({{"A", kReady}}, Account::None);
    // The first update is let pass before the providers are prepared by hand. It attaches nothing
    // without an account, so the list holds exactly the one provider added by the next call.
    rig.tw.Step();
    m->PrepareAdProviders();
    ASSERT_EQ(m->_adsProviders.size(), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        rig.journal.clear();
        // The log is never cleared between cases, so each case remembers how many lines existed
        // before it and compares only the newer ones.
        const uint64_t logFrom = rig.tw.world.log.lines().total();
        EXPECT_FALSE(c.run(*m));
        EXPECT_EQ(rig.LogSince(logFrom), c.log);
        EXPECT_EQ(rig.journal, c.calls);
    }
    // The account check comes before any event is recorded: not even a "request" is written for
    // the show calls above.
    EXPECT_TRUE(rig.AdEvents().empty());
}

TEST(AdsManagerCreation, ProvidersAreAttachedThenInitialisedOnceInOrderAtTheFirstUpdate) {
    AdsRig rig;
    ProbedAdsManager* m = rig.Build({{"A", {}}, {"B", {}}});
    EXPECT_EQ(AdsManager::Instance(), m);
    EXPECT_TRUE(m->gameObject().scene()->persistent);
    EXPECT_TRUE(rig.journal.empty()) << "nothing is attached at creation";
    rig.tw.Step();
    // Attaching and initialising are two separate passes over the list. A single pass would give
    // A.OnEnable, A.Initialize, B.OnEnable, B.Initialize.
    EXPECT_EQ(rig.journal, (Strings{"A.OnEnable", "B.OnEnable", "A.Initialize", "B.Initialize"}))
        << "every provider is enabled before the first Initialize";
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(&AdsRig::Fake(m, i)->gameObject(), &m->gameObject());
    // Two providers with two calls each make 4 entries. Further updates must leave that count
    // alone, which a repeated preparation would not.
    rig.tw.Step(5);
    EXPECT_EQ(rig.journal.size(), 4u);
}

TEST(AdsManagerCreation, SplashSwitchLoadsTheSecondSceneAfterTwoSeconds) {
    using Switch = AdsManager::SplashSceneSwitcher;
    struct Case {
        const char* label;
        Switch splash;
        int scenes;
        const char* sceneAfter;
    };
    for (const Case& c :
         {Case{"enabled", Switch::Enable, 2, "Main"}, Case{"single-scene build", Switch::Enable, 1, "Splash"},
          Case{"disabled", Switch::Disable, 2, "Splash"}}) {
        SCOPED_TRACE(c.label);
        AdsRig rig;
        rig.tw.dt = 0.25f;  // exact in binary: the 2.0 s boundary falls on a frame
        // Scenes are numbered in the order of registration, so Splash must come first to be scene
        // 0, and Main, when present, becomes scene 1, the one the switch loads. The manager is
        // built while Splash loads, but in the persistent scene, so replacing Splash does not
        // destroy it.
        rig.tw.world.RegisterScene("Splash", [&](platform::World&) { rig.Build({}, Account::GooglePlay, c.splash); });
        if (c.scenes > 1) rig.tw.world.RegisterScene("Main", [](platform::World&) {});
        rig.tw.world.LoadSceneImmediately(0);
        // Seven frames of 0.25 s end at 1.75 s, just short of the delay. The single step after the
        // check makes it 2.0 s, the frame on which the switch must happen.
        rig.tw.StepSeconds(1.75);
        EXPECT_EQ(rig.tw.world.activeScene().name, "Splash");
        rig.tw.Step();
        EXPECT_EQ(rig.tw.world.activeScene().name, c.sceneAfter);
        // A second full delay shows that the switch neither repeats nor arrives late in the cases
        // where no change is expected.
        rig.tw.StepSeconds(2.0);
        EXPECT_EQ(rig.tw.world.activeScene().name, c.sceneAfter);
        EXPECT_NE(AdsManager::Instance(), nullptr) << "the manager survives the switch";
        EXPECT_TRUE(rig.LogSince(0).empty()) << "a single-scene build requests no load at all";
    }
}

// One request walked over providers A, B, C...: the calls it makes, its outcome and who holds the callbacks.
TEST(AdsManagerRequests, ShowRequestsStopAtTheFirstProviderThatTakesThem) {
    // Each row gives the providers in walking order and the exact calls expected. A provider that
    // is ready but absent from the calls proves that the walk stopped before it.
    struct Case {
        const char* label;
        bool rewarded;
        std::vector<Script> providers;
        Strings calls;
        const char* outcome;
        int taker;  // index of the provider holding the callbacks, -1: none
    };
    // Availability is false as well, by default. For an interstitial that alone passes the
    // provider over; for a rewarded ad only the refusal counts, since availability is not asked.
    const Script notReady{.acceptsShow = false};
    // Says yes to the availability check and then turns the show down, so the manager must treat
    // the answer of the show call, not the check, as final.
    const Script refuses{.interstitialReady = true, .rewardReady = true, .acceptsShow = false};
    // In the second row A reports an interstitial, refuses to show it, and the walk moves to B,
    // which is checked and accepts: four calls and taker 1. In the fifth row B takes a rewarded ad
    // although its rewardReady is false, which shows that the manager did not ask.
    const std::vector<Case> cases = {
        {"interstitial skips a provider without one",
         false,
         {notReady, kReady, kReady},
         {"A.CheckInterstitialIsAvailable", "B.CheckInterstitialIsAvailable", "B.ShowInterstitial"},
         "accepted",
         1},
        {"interstitial goes on past a provider that refuses to show",
         false,
         {refuses, kReady},
         {"A.CheckInterstitialIsAvailable", "A.ShowInterstitial", "B.CheckInterstitialIsAvailable",
          "B.ShowInterstitial"},
         "accepted",
         1},
        {"interstitial nobody holds",
         false,
         {notReady, notReady},
         {"A.CheckInterstitialIsAvailable", "B.CheckInterstitialIsAvailable"},
         "unavailable",
         -1},
        {"interstitial without providers", false, {}, {}, "unavailable", -1},
        {"rewarded shows without asking availability",
         true,
         {notReady, Script{.acceptsShow = true}, kReady},
         {"A.ShowRewardedAd", "B.ShowRewardedAd"},
         "accepted",
         1},
        {"rewarded nobody takes", true, {notReady}, {"A.ShowRewardedAd"}, "unavailable", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AdsRig rig;
        std::vector<NamedScript> providers;
        // Names follow the position, 0 giving "A" and 2 giving "C", so the expected calls can be
        // written without naming the providers in each row.
        for (size_t i = 0; i < c.providers.size(); ++i)
            providers.push_back({std::string(1, char('A' + i)), c.providers[i]});
        ProbedAdsManager* m = rig.Running(providers);
        Strings got;
        auto onComplete = [&](const std::string& text) { got.push_back(text); };
        if (c.rewarded)
            m->ShowRewardAd(onComplete);
        else
            m->ShowInterstitial(onComplete);
        EXPECT_EQ(rig.journal, c.calls);
        const std::string format = c.rewarded ? "rewarded" : "interstitial";
        // One request gives exactly two events, however many providers were tried: the request
        // itself and a single outcome. Refusals along the way leave no event.
        EXPECT_EQ(rig.AdEvents(), (Strings{format + "/request", format + "/" + c.outcome}));
        rig.tw.Step(3);
        EXPECT_TRUE(got.empty()) << "nothing is called before the ad ends";
        // Only the taker holds the callbacks, and it settles them once.
        for (size_t i = 0; i < c.providers.size(); ++i) AdsRig::Fake(m, i)->Complete("done");
        // A second completion must find the callbacks already used up. If they were kept, "again"
        // would appear after "done" and a reward could be paid twice.
        if (c.taker >= 0) AdsRig::Fake(m, static_cast<size_t>(c.taker))->Complete("again");
        EXPECT_EQ(got, c.taker >= 0 ? Strings{"done"} : Strings{});
    }
}

TEST(AdsManagerRequests, ASecondInterstitialRequestOverwritesTheStoredCallbacks) {
    // Both answers are tried because the manager stores the callbacks of a request whether or not
    // a provider takes it.
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted ? "taken by a provider" : "taken by nobody");
        AdsRig rig;
        ProbedAdsManager* m = rig.Running({{"A", Script{.interstitialReady = true, .acceptsShow = accepted}}});
        Strings got;
        // The tag is captured by value because it is a parameter that ends with this call, while
        // the list is captured by reference so that all six callbacks write to the same one.
        auto tagged = [&](std::string tag) { return [&got, tag](const std::string&) { got.push_back(tag); }; };
        m->ShowInterstitial(tagged("1.complete"), tagged("1.skipped"), tagged("1.failed"));
        m->ShowInterstitial(tagged("2.complete"), tagged("2.skipped"), tagged("2.failed"));
        EXPECT_TRUE(got.empty()) << "the manager never invokes them itself";
        // The stored callbacks are called directly through the probe. A "1." tag in the result
        // would mean that the second request replaced only part of the set.
        m->_onCompleteInterstitialAdCallBack("");
        m->_onSkippedInterstitialAdCallBack("");
        m->_onFailedInterstitialAdCallBack("");
        EXPECT_EQ(got, (Strings{"2.complete", "2.skipped", "2.failed"}));
    }
}

TEST(AdsManagerRequests, QuestionsAnswerFromTheFirstProviderThatSaysYes) {
    struct Case {
        const char* label;
        // A pointer to the member function lets one table drive all three questions, which share
        // the same walk: ask in order, stop at the first yes, answer false when the list ends.
        bool (AdsManager::*ask)();
        std::vector<NamedScript> providers;
        bool answer;
        Strings calls;
    };
    // The first row needs B because A says no, so both are asked. In the second row both would say
    // yes, and B's absence from the calls shows that A's answer ended the walk.
    const std::vector<Case> cases = {
        {"banner held by the second",
         &AdsManager::CheckIsBannerLoaded,
         {{"A", {}}, {"B", Script{.bannerHeld = true}}},
         true,
         {"A.CheckBannerIsAvailable", "B.CheckBannerIsAvailable"}},
        {"interstitial held by the first",
         &AdsManager::CheckInterstitialIsLoaded,
         {{"A", kReady}, {"B", kReady}},
         true,
         {"A.CheckInterstitialIsAvailable"}},
        {"reward held by nobody",
         &AdsManager::IsRewardReadyAvailable,
         {{"A", {}}, {"B", {}}},
         false,
         {"A.CheckRewardIsAvailable", "B.CheckRewardIsAvailable"}},
        {"no providers", &AdsManager::IsRewardReadyAvailable, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AdsRig rig;
        ProbedAdsManager* m = rig.Running(c.providers);
        EXPECT_EQ((m->*c.ask)(), c.answer);
        EXPECT_EQ(rig.journal, c.calls);
    }
}

TEST(AdsManagerRequests, CallersWithoutAManagerSeeNoAds) {
    {
        // The inner scope destroys this rig before the next one is created, so the two halves of
        // the test never have a world alive at the same time.
        AdsRig rig;
        EXPECT_FALSE(AdsRewardAvailable());
        EXPECT_FALSE(AdsInterstitialLoaded());
        // Having no manager is a normal state for callers, so these functions answer false without
        // the error line that a manager without account writes.
        EXPECT_TRUE(rig.LogSince(0).empty());
    }
    AdsRig rig;
    // The returned pointer is not needed: the free functions take no manager and have to find the
    // registered one themselves.
    rig.Running({{"A", kReady}});
    EXPECT_TRUE(AdsRewardAvailable());
    EXPECT_TRUE(AdsInterstitialLoaded());
}

TEST(AdsManagerBanner, ShowAndDestroyVisitEveryProvider) {
    AdsRig rig;
    ProbedAdsManager* m = rig.Running({{"A", {}}, {"B", {}}});
    m->ShowBanner();
    EXPECT_EQ(rig.journal, (Strings{"A.ShowBannerAd", "B.ShowBannerAd"}));
    // The log line is written once per provider visited, while the event below is written once per
    // request. Unlike the other formats, a banner request records no accepted or unavailable
    // outcome here.
    EXPECT_EQ(rig.LogSince(0), (Strings{"I:Showing Banner", "I:Showing Banner"}));
    EXPECT_EQ(rig.AdEvents(), Strings{"banner/request"});
    rig.journal.clear();
    m->DestroyBanner();
    m->LoadRewardAD();
    EXPECT_EQ(rig.journal, (Strings{"A.DestroyBanner", "B.DestroyBanner", "A.LoadRewardedAD", "B.LoadRewardedAD"}));
}

// A provider whose banner has loaded removes the others' banners through the manager.
TEST(AdsManagerBanner, DestroyBannerAdaptersSparesOnlyTheCaller) {
    struct Case {
        const char* label;
        std::vector<NamedScript> providers;
        size_t caller;
        Strings log;
        Strings calls;
    };
    // With a single provider the caller is the whole list, so nothing is destroyed or logged. In
    // the second row B is the caller, index 1, and its neighbours on both sides are visited, so
    // the walk has to go on past the caller.
    const std::vector<Case> cases = {
        {"the only provider", {{"A", {}}}, 0, {}, {}},
        {"one of three",
         {{"A", {}}, {"B", {}}, {"C", {}}},
         1,
         {"I:provider : Fake A", "I:provider : Fake C"},
         {"A.DestroyBanner", "C.DestroyBanner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AdsRig rig;
        ProbedAdsManager* m = rig.Running(c.providers);
        const uint64_t logFrom = rig.tw.world.log.lines().total();
        // The fake goes through AdsManager::Instance(), so this works only with a registered
        // manager, which Running() gives by building with an account.
        AdsRig::Fake(m, c.caller)->ReportBannerLoaded();
        EXPECT_EQ(rig.LogSince(logFrom), c.log);
        EXPECT_EQ(rig.journal, c.calls);
    }
}

// Gives each test a directory of its own for the settings file and removes it with its content
// afterwards.
class AdsSettingsFile : public testing::Test {
protected:
    void SetUp() override {
        // The test name and the process id together keep tests that run at the same time in
        // separate processes from sharing a directory.
        dir_ = fs::temp_directory_path() /
               ("snackline-ads-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const std::string& text) const {
        const fs::path path = dir_ / "ads.json";
        // The stream is a temporary that is flushed and closed at the end of this statement, so
        // the text is on disk before the path is handed to the loader. A later call in the same
        // test overwrites the file.
        std::ofstream(path) << text;
        return path.string();
    }
    // Counts error lines only; an informational line would not change the result.
    static int Errors(const platform::Log& log) {
        int n = 0;
        for (const auto& line : log.lines()) n += line.error ? 1 : 0;
        return n;
    }
    fs::path dir_;
};

TEST_F(AdsSettingsFile, ReadsNamedValuesAndLeavesOutBadOnes) {
    using M = AdsManager;
    struct Case {
        const char* label;
        const char* text;
        // Compared as a whole: a field not named in the row must stay unset, so a value accepted
        // by mistake fails the case just as a lost one does.
        AdsSettings expected;
        int errors;
    };
    // A bad value costs only itself: in the unknown-name row accountName is left out while
    // gameBanner is still read. Two fields of the wrong type count as 2 errors, text that is not a
    // JSON object as 1 with nothing read. Within privacyPolicyLinks the two bad entries add up to
    // 1 error, and the Orvalle link beside them is kept.
    const std::vector<Case> cases = {
        {"every field",
         R"({"accountName": "Amazon", "gameBanner": "Disable", "bannerState": "CpBanner", "bannerPlacement": "Top",
             "splashSceneSwitch": "Enable", "yodoAdGooglePlayPrivacyPolicyAccount": "AddManually",
             "yodoAdAppStorePrivacyPolicyAccount": "Account3", "customYodoAdPrivacyPolicy": "https://example.org/p",
             "enableYodoAppOpenAD": true})",
         {.accountName = Account::Amazon,
          .gameBanner = M::GameBanner::Disable,
          .bannerState = M::BannerType::CpBanner,
          .bannerPlacement = M::BannerPlacement::Top,
          .splashSceneSwitch = M::SplashSceneSwitcher::Enable,
          .yodoAdGooglePlayPrivacyPolicyAccount = M::YodoAdsGooglePlayPrivacyPolicyAccount::AddManually,
          .yodoAdAppStorePrivacyPolicyAccount = M::YodoAdsAppStorePrivacyPolicyAccount::Account3,
          .customYodoAdPrivacyPolicy = "https://example.org/p",
          .enableYodoAppOpenAD = true},
         0},
        {"missing keys stay out", R"({"accountName": "AppStore"})", {.accountName = Account::AppStore}, 0},
        {"an unknown name",
         R"({"accountName": "Steam", "gameBanner": "ManualInitialize"})",
         {.gameBanner = M::GameBanner::ManualInitialize},
         1},
        {"an enumeration by number", R"({"splashSceneSwitch": 2})", {}, 1},
        {"names are case-sensitive", R"({"bannerPlacement": "top"})", {}, 1},
        {"wrong types", R"({"enableYodoAppOpenAD": "yes", "customYodoAdPrivacyPolicy": 5})", {}, 2},
        {"an unknown key", R"({"acountName": "GooglePlay"})", {}, 1},
        {"not JSON", R"({"accountName": )", {}, 1},
        {"not an object", R"(["GooglePlay"])", {}, 1},
        {"privacy links by account",
         R"({"privacyPolicyLinks": {"Hollimar": "https://example.com/h", "Account1": "https://example.com/a"}})",
         {.privacyPolicyLinks = {.hollimar = "https://example.com/h", .account1 = "https://example.com/a"}},
         0},
        {"privacy links keep the good ones",
         R"({"privacyPolicyLinks": {"Orvalle": "https://example.com/o",
             "Account2": "https://example.com/x", "Brisquet": 3}})",
         {.privacyPolicyLinks = {.orvalle = "https://example.com/o"}},
         1},
        {"privacy links not an object", R"({"privacyPolicyLinks": "https://example.com/o"})", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new world for each case starts with an empty log, so the error count belongs to that
        // case alone.
        TestWorld tw;
        EXPECT_TRUE(LoadAdsSettings(Write(c.text), tw.world.log) == c.expected);
        EXPECT_EQ(Errors(tw.world.log), c.errors);
    }
}

TEST_F(AdsSettingsFile, AMissingFileLogsOneLineAndGivesNoSettings) {
    TestWorld tw;
    EXPECT_TRUE(LoadAdsSettings((dir_ / "absent.json").string(), tw.world.log) == AdsSettings{});
    // Counts lines of both kinds, so an extra informational line would fail the test too.
    EXPECT_EQ(tw.world.log.lines().size(), 1u);
}

TEST_F(AdsSettingsFile, TheShippedFileReadsCleanly) {
    using M = AdsManager;
    TestWorld tw;
    const PrivacyPolicyLinks defaults;
    // The field bannerState is not listed, so the comparison also requires the file to leave it
    // unset. Changing a shipped setting or a default link means changing this expectation or the
    // matching side with it.
    const AdsSettings expected{
        .accountName = Account::GooglePlay,
        .gameBanner = M::GameBanner::AutoInitialize,
        .bannerPlacement = M::BannerPlacement::Bottom,
        .splashSceneSwitch = M::SplashSceneSwitcher::Enable,
        .yodoAdGooglePlayPrivacyPolicyAccount = M::YodoAdsGooglePlayPrivacyPolicyAccount::Orvalle,
        .yodoAdAppStorePrivacyPolicyAccount = M::YodoAdsAppStorePrivacyPolicyAccount::Account1,
        .customYodoAdPrivacyPolicy = "",
        .enableYodoAppOpenAD = false,
        .privacyPolicyLinks = {.orvalle = defaults.orvalle,
                               .brisquet = defaults.brisquet,
                               .hollimar = defaults.hollimar,
                               .account1 = defaults.account1}};
    EXPECT_TRUE(LoadAdsSettings(std::string(SNACKLINE_CONTENT_DIR) + "/ads.json", tw.world.log) == expected)
        << "the shipped links are the defaults in code";
    EXPECT_TRUE(tw.world.log.lines().empty());
}

// Applied in the builder's scope, the settings are in place when the manager wakes; what the file
// leaves out keeps what the builder or the component set.
TEST_F(AdsSettingsFile, AppliedSettingsAreSeenAtCreation) {
    TestWorld tw;
    const AdsSettings settings = LoadAdsSettings(Write(R"({"accountName": "GooglePlay", "splashSceneSwitch": "Enable",
                  "privacyPolicyLinks": {"Brisquet": "https://example.com/b"}})"),
                                                 tw.world.log);
    tw.world.BeginBuild();
    auto* m = tw.world.CreateObject("Ads")->AddComponent<AdsManager>();
    // Set before the settings are applied and absent from the file, so its survival below shows
    // that ApplyTo() writes only the fields that were read.
    m->gameBanner = AdsManager::GameBanner::ManualInitialize;
    settings.ApplyTo(*m);
    // The manager wakes when the build scope ends, and it is then that it registers itself and
    // schedules LoadMainScene. Settings applied after this line would come too late for both, so
    // ApplyTo() has to stay inside the scope.
    tw.world.EndBuild();
    EXPECT_EQ(AdsManager::Instance(), m);
    EXPECT_TRUE(m->IsInvoking("LoadMainScene"));
    EXPECT_EQ(m->gameBanner, AdsManager::GameBanner::ManualInitialize);
    // Neither the file nor the builder sets this one, so it shows the component's own default.
    EXPECT_EQ(m->bannerPlacement, AdsManager::BannerPlacement::Bottom);
    EXPECT_EQ(m->privacyPolicyLinks.brisquet, "https://example.com/b");
    // Links are merged one by one: replacing Brisquet's must not reset the others, which keep
    // their defaults.
    EXPECT_EQ(m->privacyPolicyLinks.orvalle, PrivacyPolicyLinks{}.orvalle);
    EXPECT_TRUE(tw.world.log.lines().empty());
}

}  // namespace
