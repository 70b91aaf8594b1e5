// The cross-promotion against a real HTTP server on the loopback address (cpp-httplib, in its own
// threads), through libcurl: good data and pictures, a later run that asks nothing, and what a server
// may do wrong: be down, be slow past the time limit, answer 404, send garbage, send 50 MB, loop its
// redirects or point them at a file, send PNGs that lie about their size or are cut short.
// Between frames the test waits for socket activity (a bounded wait, never a sleep); every time limit
// runs on the virtual clock, so the outcomes do not depend on how fast the machine is. Without any wait of
// the test's own, the same seed against the same server gives the same events every run: the frames
// wait for the wall clock while a transfer is in flight.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "game/promo/PromoRig.h"
#include "support/TempDir.h"

using namespace snackline;
using testing_support::PromoDataFile;
using testing_support::PromoPixels;
using testing_support::PromoRig;
using testing_support::TempDir;

namespace {

const std::vector<std::string> kGames = {"com.pub.alpha", "com.pub.beta"};

// A server on 127.0.0.1 with a handler that can be told to hold its answer until the server goes.
struct LoopbackServer {
    httplib::Server server;
    int port = -1;
    std::atomic<int> hits{0};
    std::mutex mutex;
    std::condition_variable released;
    bool done = false;
    std::thread thread;

    explicit LoopbackServer(const std::function<void(LoopbackServer&)>& routes) {
        server.set_logger([this](const httplib::Request&, const httplib::Response&) { ++hits; });
        routes(*this);
        port = server.bind_to_any_port("127.0.0.1");  // listening from here on: connections queue
        thread = std::thread([this] { server.listen_after_bind(); });
        // A stop() before the thread is in its accept loop would be missed, and the join would wait for ever.
        while (port > 0 && !server.is_running()) std::this_thread::yield();
    }
    ~LoopbackServer() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        released.notify_all();
        server.stop();
        thread.join();
    }
    void Hold() {
        std::unique_lock<std::mutex> lock(mutex);
        released.wait_for(lock, std::chrono::seconds(30), [this] { return done; });
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

// A port where nothing listens: bound once to learn a free one, then closed.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

void ServeData(LoopbackServer& s, const std::string& body = PromoDataFile(kGames, kGames)) {
    s.server.Get("/promo/data.json", [body](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/json");
    });
}

void ServePictures(LoopbackServer& s, std::function<std::vector<uint8_t>(std::vector<uint8_t>)> change = {}) {
    s.server.Get(R"(/promo/(.+)_[pl]\.png)", [change](const httplib::Request& req, httplib::Response& res) {
        std::vector<uint8_t> png = platform::EncodePng(6, 4, PromoPixels(req.matches[1]));
        if (change) png = change(std::move(png));
        res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
}

// A PromoRig on the real transport, its data file on the server; the dt is coarse so that a held
// request reaches its time limit in few frames.
struct HttpRig {
    TempDir dir;
    std::optional<PromoRig> rig;
    std::string data;

    explicit HttpRig(const std::string& dataUrl) : data(dataUrl) { Open(); }
    void Open() {
        rig.reset();
        rig.emplace(dir.path);
        rig->tw.dt = 0.25f;
        rig->tw.world.web.UseTransport(platform::MakeCurlTransport());
        rig->promo->_plistLink = data;
        // Far more frames than a loaded machine needs for an answer, each waiting for one only briefly.
        rig->promo->dataLimits.totalSeconds = 30.0;
        rig->promo->pictureLimits.totalSeconds = 30.0;
    }
    // Steps (waiting up to 50 ms for the server between frames) until done() or `seconds` have passed.
    void StepUntil(const std::function<bool()>& done, double seconds) {
        const double end = rig->tw.world.time.time + seconds;
        while (!done() && rig->tw.world.time.time < end) {
            rig->tw.Step();
            if (rig->tw.world.web.inFlight() > 0) rig->tw.world.web.transport().Wait(50);
        }
    }
    bool BothLoaded() const {
        return rig->promo->IsCrossPromotionInterstitialIsLoaded() && rig->promo->IsCrossPromotionBannerIsLoaded();
    }
    // The outcome of the first request for an address ending with `tail`, once there is one.
    std::string FirstOutcome(const std::string& tail) {
        std::string outcome;
        StepUntil(
            [&] {
                for (const auto& e : rig->Events("web"))
                    if (e["url"].get<std::string>().ends_with(tail)) {
                        outcome = e["outcome"];
                        return true;
                    }
                return false;
            },
            40.0);
        // The sequence that waited for the request goes on (and logs) in the next frame.
        rig->tw.Step();
        return outcome;
    }
};

struct HttpCase {
    const char* name;
    std::function<void(LoopbackServer&)> routes;
    const char* request;  // the end of the address whose first outcome is checked
    const char* outcome;
    const char* logLine;  // empty: none expected
    bool ready = false;
    double dataLimit = 30.0;  // seconds of the data request's time limit
};

void PrintTo(const HttpCase& c, std::ostream* os) {
    *os << c.name;
}

class CrossPromotionOverHttp : public testing::TestWithParam<HttpCase> {};

TEST_P(CrossPromotionOverHttp, EndsAsExpectedAndNeverKeepsWhatFailed) {
    const HttpCase& c = GetParam();
    std::optional<LoopbackServer> server;
    std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/promo/data.json";
    if (c.routes) {
        server.emplace(c.routes);
        url = server->Url("/promo/data.json");
    }
    HttpRig http(url);
    http.rig->promo->dataLimits.totalSeconds = c.dataLimit;
    http.rig->Load();
    EXPECT_EQ(http.FirstOutcome(c.request), c.outcome);
    if (c.ready) http.StepUntil([&] { return http.BothLoaded(); }, 40.0);
    EXPECT_EQ(http.rig->promo->IsCrossPromotionInterstitialIsLoaded(), c.ready);
    EXPECT_EQ(http.rig->Has("Interstitial0.png"), c.ready);
    if (*c.logLine) {
        http.StepUntil([&] { return http.rig->tw.LogContains(c.logLine); }, 40.0);
        EXPECT_TRUE(http.rig->tw.LogContains(c.logLine)) << c.logLine;
    }
    if (std::string(c.request) == "data.json") {
        EXPECT_EQ(http.rig->Has("CommonLink.save"), c.ready);
    }
}

std::vector<uint8_t> Lying(std::vector<uint8_t> png) {
    return testing_support::PatchedPngSize(std::move(png), 100000, 100000);
}
std::vector<uint8_t> Truncated(std::vector<uint8_t> png) {
    png.resize(png.size() / 2);
    return png;
}

const char* const kDataFailed = "CrossPromotion: Unable to Load Cross promotion! Check your URL!";
const char* const kPictureFailed = "CrossPromotion: Unable to load Interstitial image from server!";

INSTANTIATE_TEST_SUITE_P(
    Server, CrossPromotionOverHttp,
    testing::Values(
        HttpCase{"GoodDataAndPictures",
                 [](LoopbackServer& s) {
                     ServeData(s);
                     ServePictures(s);
                 },
                 "data.json", "ok", "CrossPromotion: All Interstitial AD Images Loaded From Server!", true},
        HttpCase{"ServerDown", {}, "data.json", "failed", kDataFailed},
        HttpCase{"SlowPastTheTimeLimit",
                 [](LoopbackServer& s) {
                     s.server.Get("/promo/data.json", [&s](const httplib::Request&, httplib::Response& res) {
                         s.Hold();
                         res.set_content("{}", "application/json");
                     });
                 },
                 "data.json", "timed_out", kDataFailed, false, 3.0},
        HttpCase{"NotFound", [](LoopbackServer&) {}, "data.json", "http_error", kDataFailed},
        HttpCase{"GarbageJson", [](LoopbackServer& s) { ServeData(s, "{\"interstitialGamesList\": [1, 2"); },
                 "data.json", "ok", "CrossPromotion: Exception : the data file is not JSON"},
        HttpCase{"WrongShapeJson",
                 [](LoopbackServer& s) { ServeData(s, R"({"interstitialGamesList": {"interstitialDataList": 5}})"); },
                 "data.json", "ok", "has the wrong type"},
        HttpCase{"FiftyMegabytes",
                 [](LoopbackServer& s) {
                     s.server.Get("/promo/data.json", [](const httplib::Request&, httplib::Response& res) {
                         res.set_content_provider(50u << 20, "application/json",
                                                  [](size_t, size_t length, httplib::DataSink& sink) {
                                                      const std::string chunk(std::min<size_t>(length, 64 << 10), ' ');
                                                      return sink.write(chunk.data(), chunk.size());
                                                  });
                     });
                 },
                 "data.json", "too_large", kDataFailed},
        HttpCase{"FiftyMegabytesWithoutALength",
                 [](LoopbackServer& s) {
                     s.server.Get("/promo/data.json", [](const httplib::Request&, httplib::Response& res) {
                         auto sent = std::make_shared<size_t>(0);
                         res.set_chunked_content_provider("application/json", [sent](size_t, httplib::DataSink& sink) {
                             const std::string chunk(64 << 10, ' ');
                             if ((*sent += chunk.size()) > (50u << 20)) {
                                 sink.done();
                                 return true;
                             }
                             return sink.write(chunk.data(), chunk.size());
                         });
                     });
                 },
                 "data.json", "too_large", kDataFailed},
        HttpCase{"RedirectLoop",
                 [](LoopbackServer& s) {
                     s.server.Get("/promo/data.json", [](const httplib::Request&, httplib::Response& res) {
                         res.set_redirect("/promo/data.json");
                     });
                 },
                 "data.json", "failed", kDataFailed},
        HttpCase{"RedirectToAFile",
                 [](LoopbackServer& s) {
                     s.server.Get("/promo/data.json", [](const httplib::Request&, httplib::Response& res) {
                         res.set_redirect("file:///etc/hostname");
                     });
                 },
                 "data.json", "failed", kDataFailed},
        HttpCase{"PngThatLiesAboutItsSize",
                 [](LoopbackServer& s) {
                     ServeData(s);
                     ServePictures(s, Lying);
                 },
                 "alpha_p.png", "ok", kPictureFailed},
        HttpCase{"TruncatedPng",
                 [](LoopbackServer& s) {
                     ServeData(s);
                     ServePictures(s, Truncated);
                 },
                 "alpha_p.png", "ok", kPictureFailed}),
    [](const testing::TestParamInfo<HttpCase>& info) { return std::string(info.param.name); });

TEST(CrossPromotionOverHttp, TheSecondRunMakesNoRequestAtAll) {
    LoopbackServer server([](LoopbackServer& s) {
        ServeData(s);
        ServePictures(s);
    });
    HttpRig http(server.Url("/promo/data.json"));
    http.rig->Load();
    http.StepUntil([&] { return http.BothLoaded(); }, 40.0);
    ASSERT_TRUE(http.BothLoaded());
    const int hits = server.hits;
    EXPECT_EQ(hits, 5);  // the data file and four pictures
    http.Open();         // a later run of the app, on the same data directory
    http.rig->Load();
    http.StepUntil([] { return false; }, 2.0);
    EXPECT_TRUE(http.rig->promo->IsCrossPromotionInterstitialIsLoaded());
    EXPECT_TRUE(http.rig->promo->IsCrossPromotionBannerIsLoaded());
    EXPECT_EQ(server.hits, hits);
    EXPECT_EQ(http.rig->tw.CountEvents("web"), 0);
}

}  // namespace

TEST(CrossPromotionOverHttp, TheSameSeedGivesTheSameEventsEveryRun) {
    // Small pictures and one large enough to be decoded over several frames.
    const std::vector<std::string> games = {"com.pub.alpha", "com.pub.beta", "com.pub.large"};
    const std::vector<uint8_t> large = platform::EncodePng(600, 500, testing_support::SamplePixels(600, 500));
    LoopbackServer server([&](LoopbackServer& s) {
        ServeData(s, PromoDataFile(games, games, 3));
        s.server.Get(R"(/promo/com\.pub\.large_[pl]\.png)", [&large](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(large.begin(), large.end()), "image/png");
        });
        ServePictures(s);
    });
    std::vector<std::string> runs[2];
    for (std::vector<std::string>& events : runs) {
        TempDir dir;
        PromoRig rig(dir.path);
        rig.tw.dt = 0.1f;
        rig.tw.world.device.Seed(7);
        rig.tw.world.web.UseTransport(platform::MakeCurlTransport());
        rig.promo->_plistLink = server.Url("/promo/data.json");
        rig.Load();
        rig.tw.StepSeconds(12.0);
        EXPECT_TRUE(rig.promo->IsCrossPromotionInterstitialIsLoaded());
        rig.promo->ShowCrossPromotionInterstitialAD();
        rig.Click("CrossPromotionClose");
        rig.tw.StepSeconds(8.0);
        events = rig.tw.world.events.lines();
        EXPECT_EQ(rig.tw.CountEvents("web"), 7);  // the data file and six pictures, each once
    }
    EXPECT_EQ(runs[0], runs[1]);
}
