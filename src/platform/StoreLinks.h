// Store links where no store app is installed: a "market://" address opens the store's web page for the
// same query instead. Backends that can tell whether an address found an app use OpenWithWebFallback.
#pragma once

#include <functional>
#include <string>

namespace platform {

// The store's web page for a store link, with the query percent-encoded:
// "market://search?q=Q" gives "https://play.google.com/store/search?q=Q" and "market://details?id=ID"
// gives "https://play.google.com/store/apps/details?id=ID". Empty for any other address.
std::string StoreWebPage(const std::string& url);

// Percent-encodes a query value taken as plain text: letters, digits, "-._~" and ":" stay, every other
// byte (a space, "&", "%", "+", UTF-8 bytes...) becomes %XX.
std::string PercentEncodeQuery(const std::string& value);

// Opens url with open (true when an app took it); a store link that no app takes opens its web page.
// Returns whether something was opened.
bool OpenWithWebFallback(const std::string& url, const std::function<bool(const std::string&)>& open);

}  // namespace platform
