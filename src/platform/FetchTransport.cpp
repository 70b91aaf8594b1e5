// The browser transport of Web: each transfer is a fetch() whose body is read as a stream. JavaScript only
// records how a transfer ended (in Module.snacklineFetch.done); Pump() takes those records on the main
// loop, so no game code ever runs inside a browser event. Also the browser's resolution of addresses.
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Web.h"

// Outcome codes shared with the JavaScript below.
namespace {
constexpr int kJsOk = 0, kJsHttpError = 1, kJsFailed = 2, kJsTimedOut = 3, kJsTooLarge = 4;
}  // namespace

// Starts transfer `id`. Every way it can end pushes one record {id, outcome, status, body, error} unless
// it was cancelled first; the timers and the stream reader check that the transfer is still the live one.
// clang-format off
EM_JS(void, snackline_fetch_start, (double id, const char* urlText, double connectMs, double totalMs,
                                    double maxBytes, int maxRedirects), {
    var table = Module.snacklineFetch || (Module.snacklineFetch = {live: new Map(), done: []});
    var t = {controller: new AbortController(), timers: [], status: 0, answered: false};
    table.live.set(id, t);
    var finish = function(outcome, body, error) {
        if (table.live.get(id) !== t) return false;
        table.live.delete(id);
        t.timers.forEach(clearTimeout);
        table.done.push({id: id, outcome: outcome, status: t.status, body: body, error: error});
        return true;
    };
    var stop = function(outcome, error) {
        if (finish(outcome, null, error)) t.controller.abort();
    };
    var tooLarge = 'the body is larger than ' + maxBytes + ' bytes';
    t.timers.push(setTimeout(function() {
        if (!t.answered) stop(3, 'no answer within the connect time limit');
    }, connectMs));
    t.timers.push(setTimeout(function() { stop(3, 'no answer within the time limit'); }, totalMs));
    var options = {signal: t.controller.signal, redirect: maxRedirects > 0 ? 'follow' : 'error',
                   credentials: 'omit', cache: 'no-store'};
    fetch(UTF8ToString(urlText), options).then(function(response) {
        t.answered = true;
        t.status = response.status;
        if (response.status >= 400) {
            stop(1, 'the server answered ' + response.status);
            return;
        }
        if (Number(response.headers.get('Content-Length')) > maxBytes) {
            stop(4, tooLarge);
            return;
        }
        if (!response.body) {
            finish(0, new Uint8Array(0), "");
            return;
        }
        var reader = response.body.getReader();
        var chunks = [];
        var size = 0;
        var next = function() {
            return reader.read().then(function(part) {
                if (table.live.get(id) !== t) return;
                if (part.done) {
                    var body = new Uint8Array(size);
                    var at = 0;
                    chunks.forEach(function(c) { body.set(c, at); at += c.length; });
                    finish(0, body, "");
                    return;
                }
                size += part.value.length;
                if (size > maxBytes) {
                    stop(4, tooLarge);
                    return;
                }
                chunks.push(part.value);
                return next();
            });
        };
        return next();
    }).catch(function(e) {
        finish(2, null, 'the request failed: ' + (e && e.message ? e.message : String(e)));
    });
});

// Drops transfer `id`: no record of it comes any more.
EM_JS(void, snackline_fetch_cancel, (double id), {
    var table = Module.snacklineFetch;
    if (!table) return;
    var t = table.live.get(id);
    if (t) {
        table.live.delete(id);
        t.timers.forEach(clearTimeout);
        t.controller.abort();
    }
    table.done = table.done.filter(function(d) { return d.id !== id; });
});

// The oldest record's id, outcome, status and body and error lengths; 0 when there is none.
EM_JS(int, snackline_fetch_peek, (double* id, int* outcome, int* status, int* bodyBytes, int* errorBytes), {
    var table = Module.snacklineFetch;
    if (!table || table.done.length == 0) return 0;
    var d = table.done[0];
    HEAPF64[id >> 3] = d.id;
    HEAP32[outcome >> 2] = d.outcome;
    HEAP32[status >> 2] = d.status;
    HEAP32[bodyBytes >> 2] = d.body ? d.body.length : 0;
    HEAP32[errorBytes >> 2] = lengthBytesUTF8(d.error);
    return 1;
});

// Copies the oldest record's body and error (NUL-terminated) into the buffers and drops it.
EM_JS(void, snackline_fetch_take, (unsigned char* body, char* error, int errorCap), {
    var d = Module.snacklineFetch.done.shift();
    if (d.body) HEAPU8.set(d.body, body);
    stringToUTF8(d.error, error, errorCap);
});

// Writes `reference` resolved against `base` into out (NUL-terminated, at most cap bytes); returns its
// length in bytes, or -1 when the browser cannot read the two.
EM_JS(int, snackline_resolve_address, (const char* base, const char* reference, char* out, int cap), {
    try {
        var full = new URL(UTF8ToString(reference), UTF8ToString(base)).href;
        stringToUTF8(full, out, cap);
        return lengthBytesUTF8(full);
    } catch (e) {
        return -1;
    }
});
// clang-format on

namespace platform {

namespace {

WebOutcome FromJs(int code) {
    switch (code) {
        case kJsOk:
            return WebOutcome::Ok;
        case kJsHttpError:
            return WebOutcome::HttpError;
        case kJsTimedOut:
            return WebOutcome::TimedOut;
        case kJsTooLarge:
            return WebOutcome::TooLarge;
        case kJsFailed:
        default:
            return WebOutcome::Failed;
    }
}

class FetchTransport : public WebTransport {
public:
    ~FetchTransport() override {
        for (Id id : live_) snackline_fetch_cancel(static_cast<double>(id));
    }

    void Start(Id id, const std::string& url, const WebLimits& limits) override {
        const std::string scheme = WebScheme(url);
        if (scheme != "http" && scheme != "https") {
            early_.push_back({id, {WebOutcome::Failed, 0, {}, "a page fetches only http and https addresses"}});
            return;
        }
        live_.push_back(id);
        snackline_fetch_start(static_cast<double>(id), url.c_str(), limits.connectSeconds * 1000.0,
                              limits.totalSeconds * 1000.0, static_cast<double>(limits.maxBytes), limits.maxRedirects);
    }

    void Cancel(Id id) override {
        std::erase_if(early_, [id](const auto& e) { return e.first == id; });
        if (std::erase(live_, id) > 0) snackline_fetch_cancel(static_cast<double>(id));
    }

    void Pump(const Done& done) override {
        std::vector<std::pair<Id, WebResponse>> early;
        early.swap(early_);
        for (auto& [id, r] : early) done(id, std::move(r));
        double id = 0;
        int outcome = 0, status = 0, bodyBytes = 0, errorBytes = 0;
        while (snackline_fetch_peek(&id, &outcome, &status, &bodyBytes, &errorBytes)) {
            WebResponse r;
            r.outcome = FromJs(outcome);
            r.status = status;
            std::vector<uint8_t> body(static_cast<size_t>(bodyBytes));
            std::string error(static_cast<size_t>(errorBytes) + 1, '\0');
            snackline_fetch_take(body.data(), error.data(), errorBytes + 1);
            error.resize(static_cast<size_t>(errorBytes));
            if (r.ok()) r.body = std::move(body);
            r.error = std::move(error);
            const Id finished = static_cast<Id>(id);
            std::erase(live_, finished);
            done(finished, std::move(r));
        }
    }

private:
    std::vector<Id> live_;
    std::vector<std::pair<Id, WebResponse>> early_;
};

}  // namespace

std::unique_ptr<WebTransport> MakeFetchTransport() {
    return std::make_unique<FetchTransport>();
}

std::string ResolveWebAddress(const std::string& base, const std::string& reference) {
    std::string out(256, '\0');
    int length = snackline_resolve_address(base.c_str(), reference.c_str(), out.data(), static_cast<int>(out.size()));
    if (length < 0) return {};
    if (static_cast<size_t>(length) >= out.size()) {
        out.assign(static_cast<size_t>(length) + 1, '\0');
        length = snackline_resolve_address(base.c_str(), reference.c_str(), out.data(), static_cast<int>(out.size()));
    }
    out.resize(static_cast<size_t>(length));
    return out;
}

}  // namespace platform
