// Web requests: completion in frame step 8, the time limit on the world's (virtual) clock, cancelling by
// dropping the request, refused addresses, the events stream, the headless clock held back to the wall
// clock while a transfer is in flight; and the libcurl transport on local files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>

#include "platform/ScriptedWeb.h"
#include "platform/Web.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using platform::ScriptedWeb;
using platform::WebOutcome;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// Checks web requests by calling Get on a world, stepping frames and polling the returned request
// with done() before its response is read. The rig swaps in a scripted transport, told beforehand
// which addresses to answer or hold, so time passes only on the world's clock. The address tests
// call plain functions, and the file tests skip the rig to use the transport the world comes with.
struct ScriptedRig {
    TestWorld tw;
    ScriptedWeb* web = nullptr;
    ScriptedRig() {
        auto transport = std::make_unique<ScriptedWeb>();
        // Taken before the move, which leaves transport empty. The world owns the object from then
        // on; web is just for scripting and querying it.
        web = transport.get();
        tw.world.web.UseTransport(std::move(transport));
    }
};

// A transport that waits on a wall clock of the test's own: Wait moves it on by the time asked, or to the
// moment the next answer comes (as a socket poll wakes up), and a transfer answers once that clock has
// reached its time.
class ClockedTransport : public platform::WebTransport {
public:
    double wall = 0.0;
    double answerAfter = 0.0;  // wall seconds from the start of a transfer to its answer
    std::vector<int> waited;   // milliseconds asked for, one entry a wait

    void Start(Id id, const std::string&, const platform::WebLimits&) override { due_[id] = wall + answerAfter; }
    void Cancel(Id id) override { due_.erase(id); }
    void Pump(const Done& done) override {
        for (auto it = due_.begin(); it != due_.end();) {
            if (it->second > wall) {
                ++it;
                continue;
            }
            const Id id = it->first;
            it = due_.erase(it);
            done(id, {WebOutcome::Ok, 200, {'o', 'k'}, {}});
        }
    }
    void Wait(int milliseconds) override {
        waited.push_back(milliseconds);
        double next = wall + milliseconds / 1000.0;
        for (const auto& [id, at] : due_) next = std::min(next, std::max(at, wall));
        wall = next;
    }
    bool waits() const override { return true; }

private:
    std::map<Id, double> due_;
};

struct ClockedRig {
    TestWorld tw;
    ClockedTransport* web = nullptr;
    ClockedRig() {
        auto transport = std::make_unique<ClockedTransport>();
        web = transport.get();
        tw.world.web.UseTransport(std::move(transport));
        tw.world.web.UseWallClock([this] { return web->wall; });
    }
};

}  // namespace

TEST(Web, ARequestEndsInTheNextFrameServicesStepAndIsRecorded) {
    ScriptedRig rig;
    rig.web->ServeText("https://promo.example/data.json", "{}");
    platform::WebRequest request = rig.tw.world.web.Get("https://promo.example/data.json");
    EXPECT_FALSE(request.done());
    rig.tw.Step();
    ASSERT_TRUE(request.done());
    EXPECT_EQ(request.response().outcome, WebOutcome::Ok);
    EXPECT_EQ(request.response().text(), "{}");
    ASSERT_EQ(rig.tw.CountEvents("web"), 1);
    // The 2 bytes are the body {} and the 17 ms the single frame stepped, on the virtual clock.
    EXPECT_NE(rig.tw.world.events.lines().back().find(
                  R"("url":"https://promo.example/data.json","outcome":"ok","status":200,"bytes":2,"ms":17)"),
              std::string::npos);
    EXPECT_EQ(rig.tw.world.frameServices.count(), 0u);  // nothing in flight: no per-frame cost
}

TEST(Web, AnUnansweredRequestTimesOutOnTheWorldsClockAndItsTransferIsDropped) {
    ScriptedRig rig;
    rig.web->Hold("http://slow.example/");
    platform::WebRequest request = rig.tw.world.web.Get("http://slow.example/", {.totalSeconds = 2.0});
    rig.tw.StepSeconds(1.9);
    EXPECT_FALSE(request.done());
    // 1.9 s was short of the 2.0 s limit; 1.9 + 0.2 = 2.1 passes it.
    rig.tw.StepSeconds(0.2);
    ASSERT_TRUE(request.done());
    EXPECT_EQ(request.response().outcome, WebOutcome::TimedOut);
    EXPECT_EQ(rig.web->inFlight(), 0u);
}

TEST(Web, DroppingARequestCancelsItsTransferWithoutAnEvent) {
    ScriptedRig rig;
    rig.web->Hold("http://slow.example/");
    {
        platform::WebRequest request = rig.tw.world.web.Get("http://slow.example/");
        rig.tw.Step();
        EXPECT_EQ(rig.web->inFlight(), 1u);
    }
    // Leaving the scope destroyed the request, and that alone cancels: both counts are zero before
    // another frame runs. The step below shows that no event comes late either.
    EXPECT_EQ(rig.web->inFlight(), 0u);
    EXPECT_EQ(rig.tw.world.web.inFlight(), 0u);
    rig.tw.Step();
    EXPECT_EQ(rig.tw.CountEvents("web"), 0);
}

TEST(Web, OnlyHttpHttpsAndFileAddressesAreFetched) {
    ScriptedRig rig;
    for (const char* url : {"ftp://host/x", "gopher://host/", "javascript:alert(1)", "/etc/passwd", "", "market://x"}) {
        platform::WebRequest request = rig.tw.world.web.Get(url);
        // Refused inside Get itself, so done() holds without a step and the transport never sees
        // the address.
        ASSERT_TRUE(request.done()) << url;
        EXPECT_EQ(request.response().outcome, WebOutcome::BadAddress) << url;
    }
    EXPECT_TRUE(rig.web->requested().empty());
}

TEST(Web, ABodyPastItsCapEndsTooLarge) {
    ScriptedRig rig;
    rig.web->ServeText("http://big.example/", std::string(2000, 'x'));
    platform::WebRequest request = rig.tw.world.web.Get("http://big.example/", {.maxBytes = 1000});
    rig.tw.Step();
    EXPECT_EQ(request.response().outcome, WebOutcome::TooLarge);
}

TEST(WebPacing, WhileATransferIsInFlightTheWorldsClockNeverRunsAheadOfTheWallClock) {
    // Headless frames cost no wall time here: only the waits move the wall clock.
    for (const double answer : {0.004, 0.3, 1.25}) {
        ClockedRig rig;
        rig.web->answerAfter = answer;
        const double startReal = rig.tw.world.time.realtimeSinceStartup;
        platform::WebRequest request = rig.tw.world.web.Get("http://127.0.0.1/picture.png", {.totalSeconds = 10.0});
        while (!request.done()) {
            rig.tw.Step();
            if (!request.done()) {
                EXPECT_LE(rig.tw.world.time.realtimeSinceStartup - startReal, rig.web->wall + 1e-6) << answer;
            }
        }
        // It ends in the first frame that counts as much time as the server took.
        const double counted = rig.tw.world.time.realtimeSinceStartup - startReal;
        EXPECT_GE(counted, answer - 1e-6);
        EXPECT_LT(counted, answer + rig.tw.dt + 1e-6);
        EXPECT_EQ(request.response().outcome, WebOutcome::Ok);
        // Then frames run at full speed again.
        const size_t waits = rig.web->waited.size();
        rig.tw.Step(120);
        EXPECT_EQ(rig.web->waited.size(), waits) << answer;
    }
}

TEST(WebPacing, AServerSlowerThanTheLimitTimesOutAfterAsMuchWallTime) {
    ClockedRig rig;
    rig.web->answerAfter = 30.0;
    platform::WebRequest request = rig.tw.world.web.Get("http://127.0.0.1/data.json", {.totalSeconds = 2.0});
    while (!request.done()) rig.tw.Step();
    EXPECT_EQ(request.response().outcome, WebOutcome::TimedOut);
    EXPECT_NEAR(rig.web->wall, 2.0, rig.tw.dt + 1e-6);
}

TEST(WebPacing, ATransportThatCannotWaitIsNotHeldBack) {
    ScriptedRig rig;
    rig.web->Hold("http://slow.example/");
    double wall = 0.0;
    int asked = 0;
    rig.tw.world.web.UseWallClock([&] {
        ++asked;
        return wall;
    });
    platform::WebRequest request = rig.tw.world.web.Get("http://slow.example/", {.totalSeconds = 2.0});
    rig.tw.StepSeconds(3.0);
    EXPECT_EQ(request.response().outcome, WebOutcome::TimedOut);
    EXPECT_LE(asked, 1);  // the start of the stretch at most; never a wait
}

TEST(WebAddress, RelativePicturesResolveAgainstTheDataFile) {
    // A relative name replaces what follows the last slash of the base; an address with its own
    // scheme is kept whole.
    EXPECT_EQ(platform::ResolveWebAddress("https://cdn.example/promo/data.json", "pics/a.png"),
              "https://cdn.example/promo/pics/a.png");
    EXPECT_EQ(platform::ResolveWebAddress("file:///srv/promo/data.json", "a.png"), "file:///srv/promo/a.png");
    EXPECT_EQ(platform::ResolveWebAddress("https://cdn.example/data.json", "http://other.example/b.png"),
              "http://other.example/b.png");
    EXPECT_EQ(platform::WebScheme("HTTPS://x"), "https");
    EXPECT_EQ(platform::WebScheme("no scheme"), "");
}

// The real transport on file addresses (no socket needed); a pipe would stall the frame, so it is refused.
TEST(CurlTransport, ReadsARegularFileAndRefusesAPipeAndAMissingFile) {
    TempDir dir;
    // The temporary stream closes at the end of this statement, so the content is written out
    // before the request reads it.
    std::ofstream(dir.path / "data.json") << R"({"a":1})";
    ASSERT_EQ(::mkfifo((dir.path / "pipe").c_str(), 0600), 0);
    TestWorld tw;
    platform::WebRequest file = tw.world.web.Get("file://" + (dir.path / "data.json").string());
    platform::WebRequest pipe = tw.world.web.Get("file://" + (dir.path / "pipe").string());
    platform::WebRequest missing = tw.world.web.Get("file://" + (dir.path / "none.json").string());
    // The number of frames a transfer needs is left open; the bound of ten makes a stalled one
    // fail below instead of looping forever.
    for (int i = 0; i < 10 && tw.world.web.inFlight() > 0; ++i) tw.Step();
    ASSERT_TRUE(file.done() && pipe.done() && missing.done());
    EXPECT_EQ(file.response().outcome, WebOutcome::Ok);
    EXPECT_EQ(file.response().text(), R"({"a":1})");
    EXPECT_EQ(pipe.response().outcome, WebOutcome::Failed);
    EXPECT_EQ(pipe.response().error, "is not a regular file");
    EXPECT_EQ(missing.response().outcome, WebOutcome::Failed);
}
