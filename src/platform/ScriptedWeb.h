// A web transport for tests that need no socket: every address answers what the test scripted for it,
// in the first pump after the request (or never, while the address is held). Requests are recorded.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/Web.h"

namespace platform {

class ScriptedWeb : public WebTransport {
public:
    // Answers for url, taken one per request; the last one stays for every later request. A body past
    // the request's cap ends as TooLarge, as a real transfer would.
    void Serve(const std::string& url, WebResponse reply);
    void Serve(const std::string& url, const std::vector<uint8_t>& body);
    void ServeText(const std::string& url, const std::string& body);
    // Requests for url stay in flight, unanswered, until Release(url).
    void Hold(const std::string& url) { held_[url] = true; }
    void Release(const std::string& url) { held_.erase(url); }
    // Every address asked for, in order.
    const std::vector<std::string>& requested() const { return requested_; }
    size_t inFlight() const { return live_.size(); }

    void Start(Id id, const std::string& url, const WebLimits& limits) override;
    void Cancel(Id id) override { live_.erase(id); }
    void Pump(const Done& done) override;

private:
    struct Live {
        std::string url;
        WebLimits limits;
    };
    std::map<std::string, std::deque<WebResponse>> replies_;
    std::map<std::string, bool> held_;
    std::map<Id, Live> live_;
    std::vector<std::string> requested_;
};

}  // namespace platform
