// AdmobMediationAdsProvider: the place of a provider over another ad network, not written yet. Every
// operation of the contract raises NotImplementedError, so the ads manager never registers it; a walk
// that reached it would end there with that error.
#pragma once

#include <stdexcept>
#include <string>

#include "game/ads/IAdsProvider.h"
#include "platform/Component.h"

namespace snackline {

// Raised by an operation that has no implementation yet.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class AdmobMediationAdsProvider : public platform::Component, public IAdsProvider {
public:
    void Initialize() override;
    bool ShowBannerAd(const AdResultCallback& onCompleteCallBack, const AdResultCallback& onSkippedCallBack,
                      const AdResultCallback& onFailedCallBack) override;
    bool ShowInterstitial(const AdResultCallback& onCompleteCallBack, const AdResultCallback& onSkippedCallBack,
                          const AdResultCallback& onFailedCallBack) override;
    bool ShowRewardedAd(const AdResultCallback& onCompleteCallBack, const AdResultCallback& onSkippedCallBack,
                        const AdResultCallback& onFailedCallBack) override;
    void LoadBannerAD() override;
    void LoadInterstitialAD() override;
    void LoadRewardedAD() override;
    void LoadAppOpenAD() override;
    bool CheckRewardIsAvailable() override;
    bool CheckInterstitialIsAvailable() override;
    bool CheckBannerIsAvailable() override;
    void DestroyBanner() override;
    std::string DisplayText() const override { return "AdmobMediationAdsProvider"; }
};

}  // namespace snackline
