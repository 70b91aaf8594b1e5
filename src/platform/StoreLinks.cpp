// StoreLinks: the market-to-web mapping and its query encoding.
#include "platform/StoreLinks.h"

#include <cstdio>
#include <string_view>

namespace platform {

namespace {

// Maps a store link to its web page by swapping a known prefix and encoding the rest as one query
// value. OpenWithWebFallback tries the link itself first and asks for the web page only when that
// fails.
struct StorePage {
    std::string_view link, web;
};
constexpr StorePage kPages[] = {{"market://search?q=", "https://play.google.com/store/search?q="},
                                {"market://details?id=", "https://play.google.com/store/apps/details?id="}};

bool Kept(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == ':';
}

}  // namespace

std::string PercentEncodeQuery(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        // Unsigned, so that a byte such as 0xE9 prints as E9 and is not sign-extended past two
        // digits.
        const auto c = static_cast<unsigned char>(ch);
        if (Kept(c)) {
            out += ch;
            continue;
        }
        // Room for the percent sign, two digits and the terminator.
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        out += hex;
    }
    return out;
}

std::string StoreWebPage(const std::string& url) {
    for (const StorePage& page : kPages)
        if (url.starts_with(page.link)) return std::string(page.web) + PercentEncodeQuery(url.substr(page.link.size()));
    return {};
}

bool OpenWithWebFallback(const std::string& url, const std::function<bool(const std::string&)>& open) {
    if (open(url)) return true;
    const std::string web = StoreWebPage(url);
    return !web.empty() && open(web);
}

}  // namespace platform
