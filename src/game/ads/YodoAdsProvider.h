// YodoAdsProvider: the ad source that serves every ad the game shows (banner, interstitial, rewarded
// video, rewarded interstitial, app-open) through the ad-mediation SDK. It is attached by the manager to
// the manager's own object, reads all its configuration from the manager's settings and reaches the SDK
// through AdsManager::mediationSdk. The SDK answers through events delivered from the frame loop; the
// handlers below log each one and settle the stored callbacks. Without an SDK it logs one error and
// refuses every request.
#pragma once

#include <memory>
#include <string>

#include "game/ads/AdResultCallbacks.h"
#include "game/ads/IAdsProvider.h"
#include "platform/Component.h"
#include "platform/ads/MediationSdk.h"

namespace snackline {

class AdsManager;

class YodoAdsProvider : public platform::Component, public IAdsProvider {
public:
    // Seconds before a failed interstitial load is tried again: the first delay, doubled after each
    // failure in a row up to the maximum, and back to the first once one loads.
    static constexpr float kInterstitialRetryFirstDelay = 5.0f;
    static constexpr float kInterstitialRetryMaxDelay = 60.0f;
    // The name of the timed call that tries again.
    static constexpr const char* kRetryInterstitialLoad = "RetryInterstitialLoad";

    explicit YodoAdsProvider(AdsManager& manager);

    // Applies the privacy configuration and starts the SDK (once it has started, only the former).
    void Initialize() override;
    // Stores the callbacks (never invoked) and loads a fresh banner; true with an SDK.
    bool ShowBannerAd(const AdResultCallback& onCompleteCallBack, const AdResultCallback& onSkippedCallBack,
                      const AdResultCallback& onFailedCallBack) override;
    // Nothing cached: starts a load and answers false, keeping the callbacks of the last shown one. The
    // provider loads the next interstitial itself when one closes or fails to open, and tries a failed
    // load again later, so one is ready for each caller that asks whether one is loaded.
    bool ShowInterstitial(const AdResultCallback& onCompleteCallBack, const AdResultCallback& onSkippedCallBack,
                          const AdResultCallback& onFailedCallBack) override;
    // Shows the rewarded interstitial when one is loaded, else the rewarded video.
    bool ShowRewardedAd(const AdResultCallback& onCompleteCallBack, const AdResultCallback& onSkippedCallBack,
                        const AdResultCallback& onFailedCallBack) override;
    // Replaces the banner view held, if any, with a new one and requests its ad.
    void LoadBannerAD() override;
    void LoadInterstitialAD() override;
    void LoadRewardedAD() override;
    // Only with the app-open ad turned on in the manager's settings.
    void LoadAppOpenAD() override;
    bool CheckRewardIsAvailable() override;
    bool CheckInterstitialIsAvailable() override;
    bool CheckBannerIsAvailable() override;
    void DestroyBanner() override;
    std::string DisplayText() const override;

    // Picks the privacy-policy link from the account settings.
    void SetYodoADsAccountData();
    void LoadRewardedInterstitialAD();
    // Run one second after a reward: from then on a return to the app may show an app-open ad again.
    void OnRewardAdClose();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

    AdResultCallback _onCompleteBannerAdCallBack, _onSkippedBannerAdCallBack, _onFailedBannerAdCallBack;
    AdResultCallback _onCompleteInterstitialAdCallBack, _onSkippedInterstitialAdCallBack,
        _onFailedInterstitialAdCallBack;
    AdResultCallback _onCompleteRewardedAdCallBack, _onSkippedRewardedAdCallBack, _onFailedRewardedAdCallBack;
    bool _isInitialized = false;
    std::string _privacyPolicyLink;
    std::string _termOfServiceLink;  // nothing sets it: no user-agreement address is passed
    std::shared_ptr<platform::ads::BannerView> _bannerAdView;
    platform::ads::FullScreenAd* _appOpenAd = nullptr;
    platform::ads::RewardedAd* rewardedInterstitialAd = nullptr;
    bool _checkFirstTimeOpen = true;
    bool _checkInterstitialOpen = false;
    bool _checkRewardedAdOpen = false;

private:
    // The subscriptions held on one full-screen ad; 0: none.
    struct Subscriptions {
        platform::ads::SubscriptionId loaded = 0, loadFailed = 0, opened = 0, openFailed = 0, closed = 0,
                                      rewardEarned = 0;
    };
    struct FormatHandlers;
    // Subscribes one format's handlers (each logs its event line, then does its part) in event order.
    void SubscribeFormat(platform::ads::FullScreenAd& ad, Subscriptions& s, const FormatHandlers& h);
    static void Unsubscribe(platform::ads::FullScreenAd* ad, Subscriptions& s);
    bool HasAccount() const;
    void Info(const std::string& text);
    std::string Tag() const;

    void SubscribeRewardedVideo();
    void SubscribeRewardedInterstitial();
    void SubscribeInterstitial();
    void SubscribeAppOpen();
    void UnsubscribeBannerView();

    void OnSdkInitializedEvent(bool success, const platform::ads::AdError& error);
    void OnBannerAdLoadedEvent();
    void OnInterstitialAdClosedEvent();
    void RetryInterstitialLoadLater();
    void OnRewardEarned();
    void OnAppOpenAdLoadedEvent();
    void OnAppOpenAdClosedEvent();

    AdsManager& manager_;
    platform::ads::MediationSdk* sdk_;  // taken from the manager when attached; null: no ads at all
    bool enabledBefore_ = false;
    platform::ads::SubscriptionId startedSubscription_ = 0;
    platform::ads::SubscriptionId bannerLoadedSubscription_ = 0;
    Subscriptions interstitial_, rewardedVideo_, rewardedInterstitial_, appOpen_;
    float interstitialRetryDelay_ = kInterstitialRetryFirstDelay;
};

// The factory the start-up step adds to AdsManager::providerFactories: attaches a YodoAdsProvider to the
// manager's object and returns it.
IAdsProvider* AttachYodoAdsProvider(AdsManager& manager);

}  // namespace snackline
