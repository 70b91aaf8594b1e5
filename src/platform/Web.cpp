// The Web front: request handles, the per-frame pump, the time limit on the world's clock, the events.
#include "platform/Web.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/World.h"

namespace platform {

// Tracks each GET from its start to one final response, written into storage shared with the
// caller's handle before its task completes. Get registers a pending entry and starts the
// transport; a frame service then runs Pump, which collects results, delivers them and enforces
// the total time limit. Finish and CancelFromRequest are the two ways out of the pending map, and
// an id no longer there is ignored. The pump stays attached only while something is pending.
const char* WebOutcomeName(WebOutcome outcome) {
    switch (outcome) {
        case WebOutcome::Ok:
            return "ok";
        case WebOutcome::HttpError:
            return "http_error";
        case WebOutcome::Failed:
            return "failed";
        case WebOutcome::TimedOut:
            return "timed_out";
        case WebOutcome::TooLarge:
            return "too_large";
        case WebOutcome::BadAddress:
            return "bad_address";
        case WebOutcome::Cancelled:
            return "cancelled";
    }
    return "unknown";
}

std::string WebScheme(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        // Letters are accepted anywhere, digits and + - . only after the first character: "HTTPS:"
        // gives "https", while "1a:" gives an empty string.
        if (!letter && (i == 0 || !other)) return {};
        scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return scheme;
}

WebRequest& WebRequest::operator=(WebRequest&& o) noexcept {
    if (this != &o) {
        Cancel();
        web_ = std::move(o.web_);
        // Zeroing the source's id makes its later Cancel, run by its destructor, return at once
        // instead of dropping the transfer that now belongs here.
        id_ = std::exchange(o.id_, 0);
        task_ = std::move(o.task_);
        response_ = std::move(o.response_);
    }
    return *this;
}

const WebResponse& WebRequest::response() const {
    static const WebResponse kNone{
        WebOutcome::Cancelled,
        0,
        {},
        "no request",
    };
    return response_ ? *response_ : kNone;
}

void WebRequest::Cancel() {
    if (task_.done() || id_ == 0) return;
    // The weak pointer no longer locks once the Web is destroyed, so a request may outlive it. The
    // cast from void is valid because Get stores a State there.
    if (auto state = web_.lock()) static_cast<Web::State*>(state.get())->web->CancelFromRequest(id_);
    id_ = 0;
}

Web::Web(World& world) : world_(world), state_(std::make_shared<State>()) {
    state_->web = this;
    wallClock_ = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
}

Web::~Web() {
    state_->web = nullptr;
    // This is the lasting owner of the state, so releasing it makes later cancels from surviving
    // requests do nothing.
    state_.reset();
    if (transport_)
        for (auto& [id, p] : pending_) transport_->Cancel(id);
}

WebTransport& Web::transport() {
#ifdef __EMSCRIPTEN__
    if (!transport_) transport_ = MakeFetchTransport();
#else
    if (!transport_) transport_ = MakeCurlTransport();
#endif
    return *transport_;
}

void Web::UseTransport(std::unique_ptr<WebTransport> transport) {
    std::vector<uint64_t> ids;
    // Ids are copied first because CancelFromRequest erases from the map, which would break a loop
    // running over it.
    for (auto& [id, p] : pending_) ids.push_back(id);
    for (uint64_t id : ids) CancelFromRequest(id);
    transport_ = std::move(transport);
}

size_t Web::inFlight() const {
    return pending_.size();
}

WebRequest Web::Get(const std::string& url, const WebLimits& limits) {
    WebRequest request;
    request.web_ = std::weak_ptr<void>(state_);
    request.id_ = nextId_++;
    request.task_ = Task::Pending();
    request.response_ = std::make_shared<WebResponse>();
    // The entry is made before the address is checked, because Finish can only answer an id found
    // in the map.
    Pending& p = pending_[request.id_];
    p.url = url;
    p.limits = limits;
    p.startedAt = world_.time.realtimeSinceStartup;
    p.startedWall = wallClock_();
    p.task = request.task_;
    p.response = request.response_;
    const std::string scheme = WebScheme(url);
    if (scheme != "http" && scheme != "https" && scheme != "file") {
        Finish(request.id_, {WebOutcome::BadAddress, 0, {}, "only http, https and file addresses are fetched"});
        return request;
    }
    if (InputTap* tap = world_.inputTap()) tap->WebRequested(url);  // its answer comes from outside
    transport().Start(request.id_, url, limits);
    Track();
    return request;
}

void Web::Track() {
    if (!pending_.empty() && !pump_.attached()) pump_ = world_.frameServices.Add([this] { Pump(); });
    if (pending_.empty()) pump_.Reset();
}

void Web::CancelFromRequest(uint64_t id) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    if (transport_) transport_->Cancel(id);
    Pending p = std::move(it->second);
    // Erased before the task completes, so code resumed by the completion no longer finds this id
    // and cannot end it twice.
    pending_.erase(it);
    *p.response = {WebOutcome::Cancelled, 0, {}, "cancelled"};
    p.task.Complete();
    Track();
}

void Web::Finish(uint64_t id, WebResponse response) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    Pending p = std::move(it->second);
    pending_.erase(it);
    const double ms = std::round((world_.time.realtimeSinceStartup - p.startedAt) * 1000.0);
    world_.events.Emit("web", {{"url", p.url},
                               {"outcome", WebOutcomeName(response.outcome)},
                               {"status", static_cast<int64_t>(response.status)},
                               {"bytes", static_cast<uint64_t>(response.body.size())},
                               {"ms", static_cast<int64_t>(ms)}});
    *p.response = std::move(response);
    p.task.Complete();
}

void Web::MoveTransfers() {
    const bool paced = transport_->waits();
    transport_->Pump([this, paced](uint64_t id, WebResponse r) {
        auto it = pending_.find(id);
        if (it == pending_.end()) return;
        if (!paced) {
            Finish(id, std::move(r));
            return;
        }
        // On a waiting transport the result is parked with its wall-clock duration, and Pump
        // decides in which frame to deliver it.
        it->second.tookWall = wallClock_() - it->second.startedWall;
        it->second.arrived = std::move(r);
    });
}

void Web::Pump() {
    if (transport_ && !pending_.empty()) MoveTransfers();
    if (transport_ && transport_->waits()) {
        const double now = world_.time.realtimeSinceStartup;
        // Wait while a transfer still in flight has had less wall time than the world's clock counts for it;
        // each wait ends early when something arrives.
        for (;;) {
            // The largest lead of the world's clock over the wall clock decides the wait: if a
            // transfer has counted 0.5 s in the world but 0.25 s on the wall, ahead is 0.25 and
            // the wait at most 250 ms. Transfers that have arrived no longer hold the frame.
            double ahead = 0.0;
            const double wall = wallClock_();
            for (const auto& [id, p] : pending_)
                if (!p.arrived) ahead = std::max(ahead, (now - p.startedAt) - (wall - p.startedWall));
            if (ahead <= 0.0) break;
            transport_->Wait(static_cast<int>(std::ceil(ahead * 1000.0)));
            MoveTransfers();
        }
        // A result is delivered in the first frame whose clock has counted as long as the transfer took, never
        // in the one it began in: which frame that is does not depend on what else was in flight.
        std::vector<uint64_t> due;
        for (const auto& [id, p] : pending_)
            if (p.arrived && now - p.startedAt >= p.tookWall) due.push_back(id);
        for (uint64_t id : due) {
            WebResponse r = std::move(*pending_[id].arrived);
            Finish(id, std::move(r));
        }
    }
    const double now = world_.time.realtimeSinceStartup;
    std::vector<uint64_t> late;
    // This runs after results are delivered, so an answer due in this frame wins over the limit.
    // The comparison is strict: with a limit of 30, exactly 30 seconds is still in time.
    for (auto& [id, p] : pending_)
        if (now - p.startedAt > p.limits.totalSeconds) late.push_back(id);
    for (uint64_t id : late) {
        // The transport is told first so that it drops the transfer and does not report it later.
        if (transport_) transport_->Cancel(id);
        Finish(id, {WebOutcome::TimedOut, 0, {}, "no answer within the time limit"});
    }
    Track();
}

}  // namespace platform
