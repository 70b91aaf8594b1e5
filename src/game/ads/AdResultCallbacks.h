// Ad result callbacks: every show request carries three of them, in the order completed, skipped,
// failed. Each takes one text and may be empty (an empty one is simply not called). A provider that
// accepts a request keeps its own copies and settles them at most once; only the completed callback
// is ever invoked, so callers treat its call as the reward earned or the interstitial over, and an ad
// that ends any other way as no reward.
#pragma once

#include <functional>
#include <string>

namespace snackline {

using AdResultCallback = std::function<void(const std::string&)>;

// Settles a shown ad: clears all three callbacks, then calls the completed one (if set) with text.
// Clearing first lets that callback start the next request of the same kind without its new callbacks
// being wiped afterwards.
inline void CompleteAdResult(AdResultCallback& onComplete, AdResultCallback& onSkipped, AdResultCallback& onFailed,
                             const std::string& text) {
    AdResultCallback complete = std::move(onComplete);
    onComplete = nullptr;
    onSkipped = nullptr;
    onFailed = nullptr;
    if (complete) complete(text);
}

}  // namespace snackline
