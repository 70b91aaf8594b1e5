// Web requests: GET an address (http, https or file) and get its body, without ever blocking a frame.
// A transfer moves on in frame step 8 of every frame while one is in flight; its result completes the
// request's task there, so a sequence can `co_await WaitTask(request.task())`. Each transfer has a connect
// and a total time limit, a cap on its body and a bound on redirects. The total limit is also kept on
// the world's real clock, which is virtual in headless runs: a test that steps frames past it sees the
// transfer time out without waiting for the wall clock. A headless frame may take far less wall time than
// it counts, so while a transfer is in flight on a transport that can wait for its sockets, the pump waits
// there for as long as the world's real clock has run ahead of the wall clock since the transfer began,
// and a result is delivered in the first frame whose clock has counted as long as the transfer took: a
// server has as much wall time to answer as the run counts, and one that answers within a frame gives the
// same frames, and so the same events, every run. With nothing in flight frames run at full speed. The
// transport is replaceable: libcurl's multi interface by default (the browser's fetch() in the browser
// build), a scripted one (ScriptedWeb) for tests that need no socket.
// Every finished request is written to the events stream as `web` {url, outcome, status, bytes, ms}.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FrameServices.h"
#include "platform/Sequence.h"

namespace platform {

class World;

enum class WebOutcome {
    Ok,          // a body came (HTTP status below 400, or a file read)
    HttpError,   // the server answered with a status of 400 or more
    Failed,      // no answer: refused, unreachable, cut off, too many redirects
    TimedOut,    // the connect or total time limit ran out
    TooLarge,    // the body grew past its cap
    BadAddress,  // not an http, https or file address
    Cancelled,   // the request was dropped by its owner
};
const char* WebOutcomeName(WebOutcome outcome);

struct WebLimits {
    double connectSeconds = 10.0;
    double totalSeconds = 30.0;
    size_t maxBytes = 1u << 20;
    int maxRedirects = 3;
};

struct WebResponse {
    WebOutcome outcome = WebOutcome::Failed;
    long status = 0;  // HTTP status; 0 for a file or when no answer came
    std::vector<uint8_t> body;
    std::string error;  // empty on success, else a short reason
    bool ok() const { return outcome == WebOutcome::Ok; }
    std::string text() const { return std::string(body.begin(), body.end()); }
};

// Moves transfers. Ids are given by the Web front; a transport reports each started id once, unless it
// was cancelled first.
class WebTransport {
public:
    using Id = uint64_t;
    using Done = std::function<void(Id, WebResponse)>;
    virtual ~WebTransport() = default;
    virtual void Start(Id id, const std::string& url, const WebLimits& limits) = 0;
    virtual void Cancel(Id id) = 0;
    // Moves every transfer on without waiting and reports those that ended.
    virtual void Pump(const Done& done) = 0;
    // Waits at most `milliseconds` for activity on the transfers in flight (at once when a result is
    // already waiting to be reported).
    virtual void Wait(int /*milliseconds*/) {}
    // Whether Wait really waits on the transfers (a socket poll): the front then keeps the world's real
    // clock from running ahead of the wall clock while a transfer is in flight.
    virtual bool waits() const { return false; }
};

// libcurl's multi interface: only http, https and file (redirects to http and https only), no signals,
// a file address only when it names a regular file.
std::unique_ptr<WebTransport> MakeCurlTransport();
// The browser's fetch() (browser build only): http and https only; the body is read as a stream and the
// transfer dropped once it passes the cap. The connect limit runs until the answer's headers come; the
// browser follows at most 20 redirects, to http and https only, and none when maxRedirects is 0 (a
// smaller bound cannot be kept, as a page never sees the redirects themselves). Finished transfers are
// only recorded by JavaScript and reported in Pump().
#ifdef __EMSCRIPTEN__
std::unique_ptr<WebTransport> MakeFetchTransport();
#endif

// Resolves `reference` against `base` as a browser does (an absolute address stays as it is); empty when
// either cannot be read.
std::string ResolveWebAddress(const std::string& base, const std::string& reference);
// The scheme of an address in lower case ("http", "file"...); empty when it has none.
std::string WebScheme(const std::string& url);

class Web;

// One request. Dropping it before it ends cancels the transfer; the response is read once the task is done.
class WebRequest {
public:
    WebRequest() = default;
    WebRequest(WebRequest&&) noexcept = default;
    WebRequest& operator=(WebRequest&& o) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest() { Cancel(); }

    const Task& task() const { return task_; }
    bool done() const { return task_.done(); }
    // The result; valid once done().
    const WebResponse& response() const;
    // Drops the transfer if it is still in flight (its result is then Cancelled, and no event is written).
    void Cancel();

private:
    friend class Web;
    std::weak_ptr<void> web_;
    uint64_t id_ = 0;
    Task task_;
    std::shared_ptr<WebResponse> response_;
};

class Web {
public:
    explicit Web(World& world);
    ~Web();

    // Starts a GET of url. An address that is not http, https or file ends at once as BadAddress.
    [[nodiscard]] WebRequest Get(const std::string& url, const WebLimits& limits = {});
    // Replaces the transport (transfers in flight on the old one are cancelled). The default, made on
    // the first request, is libcurl's (in the browser, fetch()).
    void UseTransport(std::unique_ptr<WebTransport> transport);
    WebTransport& transport();
    size_t inFlight() const;
    // Frame step 8 (a frame service while a transfer is in flight): moves transfers on (waiting for the
    // wall clock to catch up with the world's real clock, on a transport that waits), enforces the total
    // time limit on the world's real clock and completes the requests that ended.
    void Pump();
    // The wall clock in seconds (steady_clock by default); for tests of the waiting.
    void UseWallClock(std::function<double()> clock) { wallClock_ = std::move(clock); }

private:
    friend class WebRequest;
    struct Pending {
        std::string url;
        WebLimits limits;
        double startedAt = 0.0;    // on the world's real clock
        double startedWall = 0.0;  // on the wall clock
        // On a transport that waits: the result, held until the world's clock has counted as long as it took.
        std::optional<WebResponse> arrived;
        double tookWall = 0.0;
        Task task;
        std::shared_ptr<WebResponse> response;
    };
    struct State {
        Web* web = nullptr;
    };
    void Finish(uint64_t id, WebResponse response);
    void CancelFromRequest(uint64_t id);
    void Track();
    void MoveTransfers();

    World& world_;
    std::shared_ptr<State> state_;
    std::unique_ptr<WebTransport> transport_;
    std::map<uint64_t, Pending> pending_;
    uint64_t nextId_ = 1;
    FrameServiceHandle pump_;
    std::function<double()> wallClock_;
};

}  // namespace platform
