// CrossPromotionAdsProvider: the cross-promotion behind the ads manager's provider contract. Registered
// after the mediation provider, it serves an interstitial or a banner only when the network has none. It
// forwards to CrossPromotionManager::Instance(); with no manager it serves nothing.
#pragma once

#include <string>

#include "game/ads/IAdsProvider.h"
#include "platform/Component.h"

namespace snackline {

class AdsManager;

class CrossPromotionAdsProvider : public platform::Component, public IAdsProvider {
public:
    void Initialize() override;
    // Starts the banner rotation (the callbacks are not used); true.
    bool ShowBannerAd(const AdResultCallback& onCompleteCallBack, const AdResultCallback& onSkippedCallBack,
                      const AdResultCallback& onFailedCallBack) override;
    bool ShowInterstitial(const AdResultCallback& onCompleteCallBack, const AdResultCallback& onSkippedCallBack,
                          const AdResultCallback& onFailedCallBack) override;
    // Never: the promotion has no rewarded ads.
    bool ShowRewardedAd(const AdResultCallback& onCompleteCallBack, const AdResultCallback& onSkippedCallBack,
                        const AdResultCallback& onFailedCallBack) override;
    void LoadBannerAD() override {}
    void LoadInterstitialAD() override {}
    void LoadRewardedAD() override {}
    void LoadAppOpenAD() override {}
    bool CheckRewardIsAvailable() override { return false; }
    bool CheckInterstitialIsAvailable() override;
    bool CheckBannerIsAvailable() override;
    void DestroyBanner() override;
    std::string DisplayText() const override { return "CrossPromotionAdsProvider"; }
};

// The factory the start-up scene adds to AdsManager::providerFactories after the mediation provider's.
IAdsProvider* AttachCrossPromotionAdsProvider(AdsManager& manager);

}  // namespace snackline
