// Names of ad formats and the text form of SDK errors.
#include "platform/ads/MediationSdk.h"

namespace platform::ads {

// The results are string literals, so a string_view of one, as AdReport holds, does not dangle. A
// value outside the enum gives "unknown".
const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::RewardedVideo:
            return "rewarded_video";
        case AdFormat::RewardedInterstitial:
            return "rewarded_interstitial";
        case AdFormat::AppOpen:
            return "app_open";
    }
    return "unknown";
}

std::string AdError::ToString() const {
    // The code alone decides: a message set beside None is dropped.
    if (code == AdErrorCode::None) return {};
    return "code " + std::to_string(static_cast<int>(code)) + ": " + message;
}

}  // namespace platform::ads
