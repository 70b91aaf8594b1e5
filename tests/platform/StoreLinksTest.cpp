// Store links on a device without a store app: the web page for the same query, percent-encoded, and
// the fallback order (the store link first, its web page only when no app took it).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/StoreLinks.h"

namespace platform {
namespace {

TEST(StoreLinks, WebPageOfEachStoreLinkWithItsQueryEncoded) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"market://search?q=pub:Snackline Games", "https://play.google.com/store/search?q=pub:Snackline%20Games"},
        {"market://details?id=com.snackline.runner",
         "https://play.google.com/store/apps/details?id=com.snackline.runner"},
        {"market://search?q=pub:Fish & Chips", "https://play.google.com/store/search?q=pub:Fish%20%26%20Chips"},
        {"market://search?q=pub:100% a+b #1/2?",
         "https://play.google.com/store/search?q=pub:100%25%20a%2Bb%20%231%2F2%3F"},
        {"market://search?q=pub:Caf\u00e9", "https://play.google.com/store/search?q=pub:Caf%C3%A9"},
        {"market://search?q=pub:Snack%20Co", "https://play.google.com/store/search?q=pub:Snack%2520Co"},
        {"market://details?id=", "https://play.google.com/store/apps/details?id="},
        // Not store links: opened as they are, nothing to fall back on.
        {"https://snackline.example/privacy", ""},
        {"market://collection?id=x", ""},
        {"", ""}};
    for (const auto& [link, web] : cases) EXPECT_EQ(StoreWebPage(link), web) << link;
}

TEST(StoreLinks, WebPageOnlyWhenNoAppTakesTheLink) {
    struct Case {
        std::string url;
        std::vector<std::string> accepted;  // what the device can open
        std::vector<std::string> tried;
        bool opened;
    };
    const std::string store = "market://details?id=com.example.game";
    const std::string web = "https://play.google.com/store/apps/details?id=com.example.game";
    const std::string policy = "https://snackline.example/privacy";
    const std::vector<Case> cases = {{store, {store, web}, {store}, true},  // a store app: the web page is never opened
                                     {store, {web}, {store, web}, true},    // no store app: its web page instead
                                     {store, {}, {store, web}, false},      // nothing opens: tried once each
                                     {policy, {policy}, {policy}, true},    // the privacy policy opens as it is
                                     {policy, {}, {policy}, false}};
    for (const Case& c : cases) {
        std::vector<std::string> tried;
        const bool opened = OpenWithWebFallback(c.url, [&](const std::string& address) {
            tried.push_back(address);
            for (const std::string& a : c.accepted)
                if (a == address) return true;
            return false;
        });
        EXPECT_EQ(tried, c.tried) << c.url;
        EXPECT_EQ(opened, c.opened) << c.url;
    }
}

}  // namespace
}  // namespace platform
