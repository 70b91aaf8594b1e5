// The libcurl transport of Web: one multi handle, easy handles per transfer, moved on without waiting;
// and the desktop's resolution of addresses (libcurl's URL parser).
#include <curl/curl.h>

#include <filesystem>
#include <map>
#include <memory>

#include "platform/Web.h"

namespace platform {

namespace {

struct GlobalCurl {
    GlobalCurl() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~GlobalCurl() { curl_global_cleanup(); }
};

void EnsureCurl() {
    static GlobalCurl global;
}

struct Transfer {
    WebTransport::Id id = 0;
    CURL* easy = nullptr;
    size_t cap = 0;
    bool overCap = false;
    std::vector<uint8_t> body;
    char error[CURL_ERROR_SIZE] = {};
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > t->cap) {
        t->overCap = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.insert(t->body.end(), data, data + n);
    return n;
}

// A file address must name a regular file: reading a pipe or a device would stall the frame.
std::string FileProblem(const std::string& url) {
    CURLU* u = curl_url();
    std::string problem;
    char* path = nullptr;
    if (!u || curl_url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl_url_get(u, CURLUPART_PATH, &path, CURLU_URLDECODE) != CURLUE_OK || !path) {
        problem = "the file address cannot be read";
    } else {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec))
            problem = "no such file";
        else if (!std::filesystem::is_regular_file(path, ec))
            problem = "is not a regular file";
    }
    curl_free(path);
    curl_url_cleanup(u);
    return problem;
}

class CurlTransport : public WebTransport {
public:
    CurlTransport() {
        EnsureCurl();
        multi_ = curl_multi_init();
    }
    ~CurlTransport() override {
        for (auto& [id, t] : transfers_) Release(*t);
        curl_multi_cleanup(multi_);
    }

    void Start(Id id, const std::string& url, const WebLimits& limits) override {
        auto t = std::make_unique<Transfer>();
        t->id = id;
        t->cap = limits.maxBytes;
        if (WebScheme(url) == "file") {
            if (std::string problem = FileProblem(url); !problem.empty()) {
                early_.push_back({id, {WebOutcome::Failed, 0, {}, problem}});
                return;
            }
        }
        t->easy = curl_easy_init();
        if (!t->easy || !multi_) {
            early_.push_back({id, {WebOutcome::Failed, 0, {}, "no transfer could be made"}});
            if (t->easy) curl_easy_cleanup(t->easy);
            return;
        }
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectSeconds * 1000.0));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalSeconds * 1000.0));
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
            curl_easy_cleanup(e);
            early_.push_back({id, {WebOutcome::Failed, 0, {}, "the transfer could not be started"}});
            return;
        }
        transfers_[id] = std::move(t);
    }

    void Cancel(Id id) override {
        std::erase_if(early_, [id](const auto& e) { return e.first == id; });
        auto it = transfers_.find(id);
        if (it == transfers_.end()) return;
        Release(*it->second);
        transfers_.erase(it);
    }

    void Pump(const Done& done) override {
        std::vector<std::pair<Id, WebResponse>> early;
        early.swap(early_);
        for (auto& [id, r] : early) done(id, std::move(r));
        if (transfers_.empty()) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            const CURLcode code = msg->data.result;
            auto it = transfers_.find(raw->id);
            std::unique_ptr<Transfer> t = std::move(it->second);
            transfers_.erase(it);
            WebResponse r = Judge(*t, code);
            Release(*t);
            done(t->id, std::move(r));
        }
    }

    // curl_multi_poll waits out its time even with no transfer: the front's wait for the wall clock
    // never spins. A result already waiting to be reported ends it at once.
    void Wait(int milliseconds) override {
        if (early_.empty() && multi_) curl_multi_poll(multi_, nullptr, 0, milliseconds, nullptr);
    }
    bool waits() const override { return true; }

private:
    static WebResponse Judge(Transfer& t, CURLcode code) {
        WebResponse r;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = status;
        if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
            r.outcome = WebOutcome::TooLarge;
            r.error = "the body is larger than " + std::to_string(t.cap) + " bytes";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            r.outcome = WebOutcome::TimedOut;
            r.error = t.error[0] ? t.error : curl_easy_strerror(code);
        } else if (code != CURLE_OK) {
            r.outcome = WebOutcome::Failed;
            r.error = t.error[0] ? t.error : curl_easy_strerror(code);
        } else if (status >= 400) {
            r.outcome = WebOutcome::HttpError;
            r.error = "the server answered " + std::to_string(status);
        } else {
            r.outcome = WebOutcome::Ok;
            r.body = std::move(t.body);
        }
        return r;
    }

    void Release(Transfer& t) {
        if (!t.easy) return;
        curl_multi_remove_handle(multi_, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }

    CURLM* multi_ = nullptr;
    std::map<Id, std::unique_ptr<Transfer>> transfers_;
    std::vector<std::pair<Id, WebResponse>> early_;
};

}  // namespace

std::string ResolveWebAddress(const std::string& base, const std::string& reference) {
    CURLU* u = curl_url();
    if (!u) return {};
    std::string out;
    // Setting a relative address on a handle that holds one resolves it against that one.
    if (curl_url_set(u, CURLUPART_URL, base.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        curl_url_set(u, CURLUPART_URL, reference.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* full = nullptr;
        if (curl_url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK && full) out = full;
        curl_free(full);
    }
    curl_url_cleanup(u);
    return out;
}

std::unique_ptr<WebTransport> MakeCurlTransport() {
    return std::make_unique<CurlTransport>();
}

}  // namespace platform
