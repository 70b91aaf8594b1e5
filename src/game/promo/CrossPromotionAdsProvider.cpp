// The cross-promotion provider: every operation forwards to the cross-promotion manager.
#include "game/promo/CrossPromotionAdsProvider.h"

#include "game/ads/AdsManager.h"
#include "game/promo/CrossPromotionManager.h"
#include "platform/World.h"

namespace snackline {

// Answers the ads manager's requests by passing them to the current CrossPromotionManager. That
// manager is looked up again in each call and no pointer to it is kept, so a call made while there
// is none does nothing to the promotion. Interstitials are turned down until a picture is ready,
// and rewarded ads are refused outright.
void CrossPromotionAdsProvider::Initialize() {
    if (CrossPromotionManager* promo = CrossPromotionManager::Instance()) promo->Initialize();
}

bool CrossPromotionAdsProvider::ShowBannerAd(const AdResultCallback&, const AdResultCallback&,
                                             const AdResultCallback&) {
    world().log.Info("Banner");
    if (CrossPromotionManager* promo = CrossPromotionManager::Instance()) promo->ShowCrossPromotionBannerAD();
    return true;
}

bool CrossPromotionAdsProvider::ShowInterstitial(const AdResultCallback& onCompleteCallBack,
                                                 const AdResultCallback& onSkippedCallBack,
                                                 const AdResultCallback& onFailedCallBack) {
    CrossPromotionManager* promo = CrossPromotionManager::Instance();
    // Asked first because the manager's own method, when not ready, returns without calling any of
    // the callbacks; false tells the caller that nothing was shown.
    if (!promo || !promo->IsCrossPromotionInterstitialIsLoaded()) return false;
    promo->ShowCrossPromotionInterstitialAD(onCompleteCallBack, onSkippedCallBack, onFailedCallBack);
    return true;
}

bool CrossPromotionAdsProvider::ShowRewardedAd(const AdResultCallback&, const AdResultCallback&,
                                               const AdResultCallback&) {
    return false;
}

bool CrossPromotionAdsProvider::CheckInterstitialIsAvailable() {
    const CrossPromotionManager* promo = CrossPromotionManager::Instance();
    return promo && promo->IsCrossPromotionInterstitialIsLoaded();
}

bool CrossPromotionAdsProvider::CheckBannerIsAvailable() {
    const CrossPromotionManager* promo = CrossPromotionManager::Instance();
    return promo && promo->IsCrossPromotionBannerIsLoaded();
}

void CrossPromotionAdsProvider::DestroyBanner() {
    // This stops the rotation and hides the picture. The loaded pictures stay, so a later
    // ShowBannerAd can start the rotation again.
    if (CrossPromotionManager* promo = CrossPromotionManager::Instance()) promo->HideCrossPromotionBanner();
}

IAdsProvider* AttachCrossPromotionAdsProvider(AdsManager& manager) {
    // The provider lives as a component on the ads manager's own game object.
    return manager.gameObject().AddComponent<CrossPromotionAdsProvider>();
}

}  // namespace snackline
