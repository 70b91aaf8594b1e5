// The libcurl transport of Web: one multi handle, easy handles per transfer, moved on without waiting;
// and the desktop's resolution of addresses (libcurl's URL parser). libcurl is loaded on the first transfer
// or address, not with the program: with its TLS, SSH, LDAP and Kerberos libraries it is a good part of what
// a run that fetches nothing (most runs, and every test) would otherwise have resident.
#include <curl/curl.h>
#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <memory>
#include <type_traits>

#include "platform/Web.h"

namespace platform {

namespace {

// The libcurl functions used here, from the library loaded at first need.
struct CurlApi {
    // Each pointer must match the signature in libcurl's header: the constructor casts what dlsym
    // returns to these types, and nothing checks the match.
    CURLcode (*global_init)(long) = nullptr;
    void (*global_cleanup)() = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    void (*free)(void*) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
    CURLMcode (*multi_poll)(CURLM*, struct curl_waitfd[], unsigned int, int, int*) = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
    CURLU* (*url)() = nullptr;
    void (*url_cleanup)(CURLU*) = nullptr;
    CURLUcode (*url_set)(CURLU*, CURLUPart, const char*, unsigned int) = nullptr;
    CURLUcode (*url_get)(const CURLU*, CURLUPart, char**, unsigned int) = nullptr;
    // True once all the functions were found and the global init succeeded; until then Curl()
    // gives null.
    bool loaded = false;

    CurlApi() {
        // It stays loaded for the rest of the run: its handles may live until the end.
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return;
        bool all = true;
        // The cast takes its type from the member passed in. One missing name turns `all` false
        // for good, so a partly filled table is not used.
        auto get = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            all = all && fn != nullptr;
        };
        get(global_init, "curl_global_init");
        get(global_cleanup, "curl_global_cleanup");
        get(easy_init, "curl_easy_init");
        get(easy_setopt, "curl_easy_setopt");
        get(easy_getinfo, "curl_easy_getinfo");
        get(easy_cleanup, "curl_easy_cleanup");
        get(easy_strerror, "curl_easy_strerror");
        get(free, "curl_free");
        get(multi_init, "curl_multi_init");
        get(multi_add_handle, "curl_multi_add_handle");
        get(multi_remove_handle, "curl_multi_remove_handle");
        get(multi_perform, "curl_multi_perform");
        get(multi_info_read, "curl_multi_info_read");
        get(multi_poll, "curl_multi_poll");
        get(multi_cleanup, "curl_multi_cleanup");
        get(url, "curl_url");
        get(url_cleanup, "curl_url_cleanup");
        get(url_set, "curl_url_set");
        get(url_get, "curl_url_get");
        // The order matters: with a symbol missing, global_init may itself be null, and && keeps
        // it from being called.
        loaded = all && global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    }
    ~CurlApi() {
        // Pairs with a global init that succeeded; after a failed load there is nothing to undo.
        if (loaded) global_cleanup();
    }
};

// Null when libcurl cannot be loaded.
const CurlApi* Curl() {
    // Built on the first call and kept. A failed load is kept too, so later calls give null
    // without trying the library again.
    static const CurlApi api;
    return api.loaded ? &api : nullptr;
}

// The state of one transfer. libcurl holds raw pointers to it and to its error buffer, so it must
// stay at one address until its easy handle is released.
struct Transfer {
    WebTransport::Id id = 0;
    CURL* easy = nullptr;
    size_t cap = 0;
    // Tells Judge that the write error came from the cap and not from some other failure.
    bool overCap = false;
    std::vector<uint8_t> body;
    // Starts zeroed, so an empty first character means that libcurl left no text and Judge takes
    // the general one for the code.
    char error[CURL_ERROR_SIZE] = {};
};

// libcurl calls this for each piece of the body that arrives; returning any count other than the
// one given ends the transfer.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before the piece is added, so the body never grows past the cap: with a cap of 100
    // and 90 bytes held, a piece of 10 fits, and one of 20 is refused whole.
    if (t->body.size() + n > t->cap) {
        t->overCap = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.insert(t->body.end(), data, data + n);
    return n;
}

// A file address must name a regular file: reading a pipe or a device would stall the frame.
std::string FileProblem(const CurlApi& c, const std::string& url) {
    CURLU* u = c.url();
    std::string problem;
    char* path = nullptr;
    // The path is taken decoded, so %20 becomes the space that the file system knows.
    if (!u || c.url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        c.url_get(u, CURLUPART_PATH, &path, CURLU_URLDECODE) != CURLUE_OK || !path) {
        problem = "the file address cannot be read";
    } else {
        // With an error code the checks below don't throw; a path that can't be inspected counts
        // as a problem.
        std::error_code ec;
        if (!std::filesystem::exists(path, ec))
            problem = "no such file";
        else if (!std::filesystem::is_regular_file(path, ec))
            problem = "is not a regular file";
    }
    // Reached on failure too, where path may still be null; curl_free accepts that.
    c.free(path);
    if (u) c.url_cleanup(u);
    return problem;
}

class CurlTransport : public WebTransport {
public:
    CurlTransport() : c_(Curl()) {
        if (c_) multi_ = c_->multi_init();
    }
    ~CurlTransport() override {
        // The easy handles must leave the multi handle before it is cleaned up.
        for (auto& [id, t] : transfers_) Release(*t);
        if (multi_) c_->multi_cleanup(multi_);
    }

    // Never reports a failure itself: it queues it in early_, and the next Pump passes it on, so
    // the caller's callback doesn't run inside Start.
    void Start(Id id, const std::string& url, const WebLimits& limits) override {
        auto t = std::make_unique<Transfer>();
        t->id = id;
        t->cap = limits.maxBytes;
        if (!c_) {
            early_.push_back({id, {WebOutcome::Failed, 0, {}, "libcurl is not available"}});
            return;
        }
        if (WebScheme(url) == "file") {
            if (std::string problem = FileProblem(*c_, url); !problem.empty()) {
                early_.push_back({id, {WebOutcome::Failed, 0, {}, problem}});
                return;
            }
        }
        t->easy = c_->easy_init();
        // Either handle may be missing, so the easy one is cleaned up only if it was made.
        if (!t->easy || !multi_) {
            early_.push_back({id, {WebOutcome::Failed, 0, {}, "no transfer could be made"}});
            if (t->easy) c_->easy_cleanup(t->easy);
            return;
        }
        CURL* e = t->easy;
        // libcurl copies the string, so url need not outlive this call.
        c_->easy_setopt(e, CURLOPT_URL, url.c_str());
        c_->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
        // Narrower than the line above: a file may be asked for directly, but a redirect can't
        // lead to one.
        c_->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        c_->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        c_->easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
        // Limits are in seconds and libcurl wants a long in milliseconds: 2.5 becomes 2500. The
        // casts matter, as a variadic call converts nothing to the expected type.
        c_->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectSeconds * 1000.0));
        c_->easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalSeconds * 1000.0));
        // Stops a transfer whose size is announced as too large; Collect catches a body that gives
        // no size beforehand.
        c_->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
        // Keeps libcurl from using signals for its timeouts, which would act on the whole process.
        c_->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        c_->easy_setopt(e, CURLOPT_WRITEFUNCTION, Collect);
        c_->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        c_->easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
        // Lets Pump find the Transfer again from the easy handle in a finished message.
        c_->easy_setopt(e, CURLOPT_PRIVATE, t.get());
        // A handle that was not added is cleaned up directly, without Release, which would first
        // remove it from the multi handle.
        if (c_->multi_add_handle(multi_, e) != CURLM_OK) {
            c_->easy_cleanup(e);
            early_.push_back({id, {WebOutcome::Failed, 0, {}, "the transfer could not be started"}});
            return;
        }
        // Only the owning pointer moves; the Transfer stays where it is, so the addresses given to
        // libcurl above hold.
        transfers_[id] = std::move(t);
    }

    void Cancel(Id id) override {
        // The id may belong to a failure not yet reported, which must be dropped as well.
        std::erase_if(early_, [id](const auto& e) { return e.first == id; });
        auto it = transfers_.find(id);
        if (it == transfers_.end()) return;
        // Released before the erase, since the easy handle still points into the Transfer.
        Release(*it->second);
        transfers_.erase(it);
    }

    void Pump(const Done& done) override {
        std::vector<std::pair<Id, WebResponse>> early;
        // Swapped out first: a callback may call Start, and a new early failure then goes to the
        // fresh list, for the next Pump, not into the one being walked.
        early.swap(early_);
        for (auto& [id, r] : early) done(id, std::move(r));
        // Also covers a run without libcurl: transfers_ gets an entry only after a multi handle
        // exists, so c_ and multi_ are set below.
        if (transfers_.empty()) return;
        int running = 0;
        c_->multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* msg = c_->multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            c_->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            // Copied now, because the message doesn't survive the removal of its handle in
            // Release.
            const CURLcode code = msg->data.result;
            auto it = transfers_.find(raw->id);
            std::unique_ptr<Transfer> t = std::move(it->second);
            // Out of the map before the callback runs, so a Start or Cancel made from there
            // doesn't meet the finished transfer.
            transfers_.erase(it);
            // Must come before Release, as Judge still reads the status from the easy handle.
            WebResponse r = Judge(*c_, *t, code);
            Release(*t);
            done(t->id, std::move(r));
        }
    }

    // curl_multi_poll waits out its time even with no transfer: the front's wait for the wall clock
    // never spins. A result already waiting to be reported ends it at once.
    void Wait(int milliseconds) override {
        if (early_.empty() && multi_) c_->multi_poll(multi_, nullptr, 0, milliseconds, nullptr);
    }
    bool waits() const override { return true; }

private:
    // Turns libcurl's result into an outcome, the first matching case winning. The cap is tested
    // first, because a transfer ended by Collect arrives as a plain write error and would
    // otherwise count as Failed.
    static WebResponse Judge(const CurlApi& c, Transfer& t, CURLcode code) {
        WebResponse r;
        long status = 0;
        c.easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        // Stays 0 when no HTTP answer came, as with a file.
        r.status = status;
        if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
            r.outcome = WebOutcome::TooLarge;
            r.error = "the body is larger than " + std::to_string(t.cap) + " bytes";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            r.outcome = WebOutcome::TimedOut;
            r.error = t.error[0] ? t.error : c.easy_strerror(code);
        } else if (code != CURLE_OK) {
            r.outcome = WebOutcome::Failed;
            r.error = t.error[0] ? t.error : c.easy_strerror(code);
        } else if (status >= 400) {
            // libcurl itself counts such an answer as a success, so it is told apart here: a 404
            // gives HttpError with status 404 and an empty body.
            r.outcome = WebOutcome::HttpError;
            r.error = "the server answered " + std::to_string(status);
        } else {
            r.outcome = WebOutcome::Ok;
            r.body = std::move(t.body);
        }
        return r;
    }

    // Removes the handle from the multi handle before cleaning it up, the order libcurl requires.
    // Clearing easy makes a second call do nothing.
    void Release(Transfer& t) {
        if (!t.easy) return;
        c_->multi_remove_handle(multi_, t.easy);
        c_->easy_cleanup(t.easy);
        t.easy = nullptr;
    }

    // Not owned: it points to the static in Curl(), or is null when the library could not be
    // loaded.
    const CurlApi* c_;
    CURLM* multi_ = nullptr;
    std::map<Id, std::unique_ptr<Transfer>> transfers_;
    // Failures found in Start, waiting for the next Pump.
    std::vector<std::pair<Id, WebResponse>> early_;
};

}  // namespace

// Gives an empty string when libcurl is not available or either address can't be parsed. A base
// path of /a/b.json with the reference c.png resolves to /a/c.png; a full address as reference
// replaces the base.
std::string ResolveWebAddress(const std::string& base, const std::string& reference) {
    const CurlApi* c = Curl();
    CURLU* u = c ? c->url() : nullptr;
    if (!u) return {};
    std::string out;
    // Setting a relative address on a handle that holds one resolves it against that one.
    if (c->url_set(u, CURLUPART_URL, base.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        c->url_set(u, CURLUPART_URL, reference.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* full = nullptr;
        // Copied into out, since the string belongs to libcurl and is freed just below.
        if (c->url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK && full) out = full;
        c->free(full);
    }
    c->url_cleanup(u);
    return out;
}

// Succeeds without libcurl too; each Start then ends as Failed through Pump.
std::unique_ptr<WebTransport> MakeCurlTransport() {
    return std::make_unique<CurlTransport>();
}

}  // namespace platform
