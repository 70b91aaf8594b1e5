// The contract of an ad source behind AdsManager. A provider is a component attached to the manager's
// own object (so its SDK events reach it through the frame loop and it lives exactly as long as the
// manager); the concrete class derives from platform::Component and from this interface.
#pragma once

#include <string>

#include "game/ads/AdResultCallbacks.h"

namespace snackline {

class IAdsProvider {
public:
    virtual ~IAdsProvider() = default;

    // Prepares the source (starts the SDK, reads the account data); called once by the manager.
    virtual void Initialize() = 0;
    // Shows (loads) the banner; true when the request was taken.
    virtual bool ShowBannerAd(const AdResultCallback& onCompleteCallBack, const AdResultCallback& onSkippedCallBack,
                              const AdResultCallback& onFailedCallBack) = 0;
    // True when the ad is being shown: the provider then owns its copies of the callbacks.
    // False when nothing was shown: no callback will follow.
    virtual bool ShowInterstitial(const AdResultCallback& onCompleteCallBack, const AdResultCallback& onSkippedCallBack,
                                  const AdResultCallback& onFailedCallBack) = 0;
    // Same result rule as ShowInterstitial.
    virtual bool ShowRewardedAd(const AdResultCallback& onCompleteCallBack, const AdResultCallback& onSkippedCallBack,
                                const AdResultCallback& onFailedCallBack) = 0;
    virtual void LoadBannerAD() = 0;
    virtual void LoadInterstitialAD() = 0;
    virtual void LoadRewardedAD() = 0;
    virtual void LoadAppOpenAD() = 0;
    // A rewarded ad can be shown now.
    virtual bool CheckRewardIsAvailable() = 0;
    // An interstitial can be shown now.
    virtual bool CheckInterstitialIsAvailable() = 0;
    // The provider holds a banner (loaded or not).
    virtual bool CheckBannerIsAvailable() = 0;
    // Removes the provider's banner, if any.
    virtual void DestroyBanner() = 0;

    // How the provider names itself in the manager's log lines.
    virtual std::string DisplayText() const = 0;
};

}  // namespace snackline
