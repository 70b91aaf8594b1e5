// The scripted web transport.
#include "platform/ScriptedWeb.h"

namespace platform {

// Keeps a queue of replies per address and a table of requests in flight, which meet only in Pump.
// Start merely records a request, so replies may be scripted after it, up to the pump that answers
// it.
void ScriptedWeb::Serve(const std::string& url, WebResponse reply) {
    replies_[url].push_back(std::move(reply));
}

void ScriptedWeb::Serve(const std::string& url, const std::vector<uint8_t>& body) {
    Serve(url, WebResponse{WebOutcome::Ok, 200, body, {}});
}

void ScriptedWeb::ServeText(const std::string& url, const std::string& body) {
    Serve(url, std::vector<uint8_t>(body.begin(), body.end()));
}

void ScriptedWeb::Start(Id id, const std::string& url, const WebLimits& limits) {
    requested_.push_back(url);
    live_[id] = {url, limits};
}

void ScriptedWeb::Pump(const Done& done) {
    std::vector<std::pair<Id, WebResponse>> ended;
    for (auto it = live_.begin(); it != live_.end();) {
        const Live& l = it->second;
        if (held_.count(l.url)) {
            ++it;
            continue;
        }
        // Stands as the answer when no reply was scripted for the address.
        WebResponse r{WebOutcome::Failed, 0, {}, "nothing is served at this address"};
        if (auto found = replies_.find(l.url); found != replies_.end() && !found->second.empty()) {
            r = found->second.front();
            // The last reply is never popped, so it repeats.
            if (found->second.size() > 1) found->second.pop_front();
        }
        if (r.ok() && r.body.size() > l.limits.maxBytes)
            r = {WebOutcome::TooLarge, r.status, {}, "the body is too large"};
        ended.emplace_back(it->first, std::move(r));
        it = live_.erase(it);
    }
    // Called after the walk over live_, so a callback may start or cancel requests without
    // upsetting the iterator; a new request waits for the next pump.
    for (auto& [id, r] : ended) done(id, std::move(r));
}

}  // namespace platform
