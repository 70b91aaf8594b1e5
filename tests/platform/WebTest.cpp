// Web requests: completion in frame step 8, the time limit on the world's (virtual) clock, cancelling by
// dropping the request, refused addresses, the events stream; and the libcurl transport on local files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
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
