// YodoAdsProvider: what it asks of the SDK, in which order, and what it does with each event.
#include "game/ads/YodoAdsProvider.h"

#include <algorithm>
#include <functional>

#include "game/ads/AdsManager.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace snackline {

using platform::ads::AdError;
using platform::ads::FullScreenAd;
using platform::ads::RewardedAd;

namespace {

std::string EventLine(const std::string& event) {
    return "[Yodo1 Mas] " + event + " event received";
}

}  // namespace

// What one format does on each event besides logging it; an empty one does nothing more. The event
// names come from `name`: "Interstitial" gives "OnInterstitialAdLoadedEvent" and so on.
struct YodoAdsProvider::FormatHandlers {
    // Stands between "On" and "Ad" in the logged names: "Reward" with the event "Closed" gives
    // "OnRewardAdClosedEvent".
    std::string name;
    bool logLoaded = true;  // the app-open ad logs its loaded event only for the launch ad
    // Opened has no entry because it is only logged. rewardEarned counts only when the ad is a
    // RewardedAd.
    std::function<void()> loaded, loadFailed, openFailed, closed, rewardEarned;
};

// The SDK pointer is taken from the manager at construction, so mediationSdk has to be set before
// the provider is attached. Null is accepted: loads then do nothing, and show and availability
// requests answer false.
YodoAdsProvider::YodoAdsProvider(AdsManager& manager) : manager_(manager), sdk_(manager.mediationSdk) {}

// Matches ProviderFactory, so it can be put into providerFactories as it is. The manager's object
// holds the component; the returned pointer carries no ownership.
IAdsProvider* AttachYodoAdsProvider(AdsManager& manager) {
    return manager.gameObject().AddComponent<YodoAdsProvider>(manager);
}

std::string YodoAdsProvider::DisplayText() const {
    return gameObject().name + " (YodoAdsProvider)";
}

bool YodoAdsProvider::HasAccount() const {
    return manager_.accountName != AdsManager::Account::None;
}

void YodoAdsProvider::Info(const std::string& text) {
    world().log.Info(text);
}

// Needs a non-null sdk_. Its callers have either returned early on null or are running from an SDK
// event.
std::string YodoAdsProvider::Tag() const {
    return std::string(sdk_->LogTag());
}

// ---- Subscriptions ----

void YodoAdsProvider::SubscribeFormat(FullScreenAd& ad, Subscriptions& s, const FormatHandlers& h) {
    // The handlers and this line builder are captured by value, because the subscriptions outlive
    // the call while h refers to a temporary of the caller.
    const auto line = [h](const char* event) { return EventLine("On" + h.name + "Ad" + event + "Event"); };
    // Calling an empty std::function throws, so effects a format leaves out are tested here.
    const auto then = [](const std::function<void()>& effect) {
        if (effect) effect();
    };
    // The ids go into s so that Unsubscribe can remove exactly these handlers. Subscribing twice
    // with the same s would lose the first ids and run every effect twice, which is why
    // SubscribeInterstitial and LoadAppOpenAD look at the loaded id first.
    s.loaded = ad.onLoaded.Subscribe([this, h, line, then] {
        if (h.logLoaded) Info(line("Loaded"));
        then(h.loaded);
    });
    s.loadFailed = ad.onLoadFailed.Subscribe([this, h, line, then](const AdError& e) {
        Info(line("LoadFailed") + " with error: " + e.ToString());
        then(h.loadFailed);
    });
    s.opened = ad.onOpened.Subscribe([this, line] { Info(line("Opened")); });
    s.openFailed = ad.onOpenFailed.Subscribe([this, h, line, then](const AdError& e) {
        Info(line("OpenFailed") + " with error: " + e.ToString());
        then(h.openFailed);
    });
    s.closed = ad.onClosed.Subscribe([this, h, line, then] {
        Info(line("Closed"));
        then(h.closed);
    });
    // Only a RewardedAd has the reward event, so the cast leaves out plain interstitials and
    // app-open ads. The condition also proves h.rewardEarned is set, so the handler calls it
    // without another test.
    if (auto* rewarded = dynamic_cast<RewardedAd*>(&ad); rewarded && h.rewardEarned)
        s.rewardEarned = rewarded->onRewardEarned.Subscribe([this, h, line] {
            Info(line("Earned"));
            h.rewardEarned();
        });
}

// Null stands for a format that was never set up, such as app-open while its setting is off.
// Emptying s afterwards marks the format as unsubscribed, so the interstitial can be connected
// again by a later OnEnable.
void YodoAdsProvider::Unsubscribe(FullScreenAd* ad, Subscriptions& s) {
    if (!ad) return;
    ad->onLoaded.Unsubscribe(s.loaded);
    ad->onLoadFailed.Unsubscribe(s.loadFailed);
    ad->onOpened.Unsubscribe(s.opened);
    ad->onOpenFailed.Unsubscribe(s.openFailed);
    ad->onClosed.Unsubscribe(s.closed);
    if (auto* rewarded = dynamic_cast<RewardedAd*>(ad)) rewarded->onRewardEarned.Unsubscribe(s.rewardEarned);
    s = {};
}

void YodoAdsProvider::SubscribeRewardedVideo() {
    // A close and a failed open both ask for the next video. A failed load has no effect here
    // because Initialize turns on the SDK's own delayed retry for this format.
    SubscribeFormat(sdk_->RewardedVideo(), rewardedVideo_,
                    {.name = "Reward",
                     .openFailed = [this] { LoadRewardedAD(); },
                     .closed = [this] { LoadRewardedAD(); },
                     .rewardEarned = [this] { OnRewardEarned(); }});
}

// Dereferences rewardedInterstitialAd, so OnEnable assigns that pointer first.
void YodoAdsProvider::SubscribeRewardedInterstitial() {
    // A failed open used the ad up as a close does: without a new load the format would be gone for
    // the rest of the run.
    SubscribeFormat(*rewardedInterstitialAd, rewardedInterstitial_,
                    {.name = "RewardedInterstitial",
                     .loadFailed = [this] { LoadRewardedInterstitialAD(); },
                     .openFailed = [this] { LoadRewardedInterstitialAD(); },
                     .closed = [this] { LoadRewardedInterstitialAD(); },
                     .rewardEarned = [this] { OnRewardEarned(); }});
}

void YodoAdsProvider::SubscribeInterstitial() {
    // A non-zero loaded id means the handlers are already connected.
    if (interstitial_.loaded) return;
    // Every caller asks whether one is loaded before it shows one, so no show request ever finds one
    // missing and starts the load: the provider keeps the next one coming itself, as the rewarded
    // formats do.
    SubscribeFormat(sdk_->Interstitial(), interstitial_,
                    {.name = "Interstitial",
                     .loaded = [this] { interstitialRetryDelay_ = kInterstitialRetryFirstDelay; },
                     .loadFailed = [this] { RetryInterstitialLoadLater(); },
                     .openFailed = [this] { LoadInterstitialAD(); },
                     .closed = [this] { OnInterstitialAdClosedEvent(); }});
}

void YodoAdsProvider::RetryInterstitialLoadLater() {
    // A network with nothing to give is asked again ever more slowly, not every few frames.
    CancelInvoke(kRetryInterstitialLoad);
    // The earlier retry is cancelled first so that one at most is pending: a load requested by
    // another path can fail while a retry is still waiting.
    Invoke(kRetryInterstitialLoad, interstitialRetryDelay_, [this] { LoadInterstitialAD(); });
    // Doubles the wait for the next failure up to the cap; a successful load sets it back. With a
    // first delay of 5 and a cap of 30, for instance, the waits would be 5, 10, 20, 30, 30.
    interstitialRetryDelay_ = std::min(interstitialRetryDelay_ * 2.0f, kInterstitialRetryMaxDelay);
}

// Needs _appOpenAd, which LoadAppOpenAD sets just before.
void YodoAdsProvider::SubscribeAppOpen() {
    SubscribeFormat(*_appOpenAd, appOpen_,
                    {.name = "AppOpen",
                     .logLoaded = false,
                     .loaded = [this] { OnAppOpenAdLoadedEvent(); },
                     .closed = [this] { OnAppOpenAdClosedEvent(); }});
}

// Has to run before the view is destroyed or released, since the handler hangs on the view itself.
// With no view it only clears the id.
void YodoAdsProvider::UnsubscribeBannerView() {
    if (_bannerAdView) _bannerAdView->onLoaded.Unsubscribe(bannerLoadedSubscription_);
    bannerLoadedSubscription_ = 0;
}

// ---- Lifecycle ----

void YodoAdsProvider::OnEnable() {
    if (!HasAccount()) return;
    if (!sdk_) {
        if (!enabledBefore_)
            world().log.Error("YodoAdsProvider: the ads manager has no mediation SDK; no ads will be served");
        // Remembered so that the missing SDK is reported at the first enabling only.
        enabledBefore_ = true;
        return;
    }
    if (enabledBefore_) {
        // Enabled again: disabling took only the interstitial handlers away.
        SubscribeInterstitial();
        return;
    }
    // The first enabling connects the two rewarded formats and the interstitial, each before this
    // method requests a load of it, so an immediate answer is heard too. App-open is left to
    // LoadAppOpenAD, which connects it on first use.
    enabledBefore_ = true;
    SubscribeRewardedVideo();
    rewardedInterstitialAd = &sdk_->RewardedInterstitial();
    SubscribeRewardedInterstitial();
    LoadRewardedInterstitialAD();
    SubscribeInterstitial();
}

void YodoAdsProvider::OnDisable() {
    // Only the interstitial is disconnected. The rewarded handlers stay, so a reward earned while
    // the component is disabled still reaches OnRewardEarned.
    if (!HasAccount() || !sdk_) return;
    Unsubscribe(&sdk_->Interstitial(), interstitial_);
    CancelInvoke(kRetryInterstitialLoad);  // nothing would hear how it went
}

// Does not ask HasAccount, unlike OnDisable: handlers connected earlier must come off even if the
// account setting has become None since.
void YodoAdsProvider::OnDestroy() {
    // The SDK outlives this provider: nothing of it may call back into a gone component.
    if (!sdk_) return;
    sdk_->onStarted.Unsubscribe(startedSubscription_);
    startedSubscription_ = 0;
    Unsubscribe(&sdk_->Interstitial(), interstitial_);
    Unsubscribe(&sdk_->RewardedVideo(), rewardedVideo_);
    Unsubscribe(rewardedInterstitialAd, rewardedInterstitial_);
    Unsubscribe(_appOpenAd, appOpen_);
    UnsubscribeBannerView();
}

// ---- Start-up ----

void YodoAdsProvider::Initialize() {
    // The retry flag, the privacy link, the started handler and the build config are all in place
    // before Start, so a start that reports at once is heard and already uses them.
    if (!HasAccount() || !sdk_) return;
    sdk_->RewardedVideo().SetDelayedRetryOnLoadFailure(true);
    SetYodoADsAccountData();
    // A repeated call keeps the one handler; a second would run all the loading in
    // OnSdkInitializedEvent twice.
    if (!startedSubscription_)
        startedSubscription_ =
            sdk_->onStarted.Subscribe([this](bool success, const AdError& e) { OnSdkInitializedEvent(success, e); });
    platform::ads::BuildConfig config;
    config.enableUserPrivacyDialog = true;
    if (!_privacyPolicyLink.empty()) config.privacyPolicyUrl = _privacyPolicyLink;
    if (!_termOfServiceLink.empty()) config.userAgreementUrl = _termOfServiceLink;
    sdk_->SetBuildConfig(config);
    // The flag is set only by a successful start, so calling Initialize again after a failure
    // starts the SDK anew, while after a success it only hands over the config.
    if (!_isInitialized) sdk_->Start();
}

// Picks the link by store first and then by that store's own policy setting; the other store's
// setting is ignored. AppStore with AddManually, for example, gives customYodoAdPrivacyPolicy.
// Amazon matches neither branch and leaves the link unchanged.
void YodoAdsProvider::SetYodoADsAccountData() {
    using GooglePlay = AdsManager::YodoAdsGooglePlayPrivacyPolicyAccount;
    using AppStore = AdsManager::YodoAdsAppStorePrivacyPolicyAccount;
    const PrivacyPolicyLinks& links = manager_.privacyPolicyLinks;
    if (manager_.accountName == AdsManager::Account::GooglePlay) {
        switch (manager_.yodoAdGooglePlayPrivacyPolicyAccount) {
            case GooglePlay::Orvalle:
                _privacyPolicyLink = links.orvalle;
                break;
            case GooglePlay::Brisquet:
                _privacyPolicyLink = links.brisquet;
                break;
            case GooglePlay::Hollimar:
                _privacyPolicyLink = links.hollimar;
                break;
            case GooglePlay::AddManually:
                _privacyPolicyLink = manager_.customYodoAdPrivacyPolicy;
                break;
        }
    } else if (manager_.accountName == AdsManager::Account::AppStore) {
        switch (manager_.yodoAdAppStorePrivacyPolicyAccount) {
            case AppStore::Account1:
                _privacyPolicyLink = links.account1;
                break;
            // PrivacyPolicyLinks has no entry for these two accounts; with the link cleared,
            // Initialize leaves privacyPolicyUrl untouched.
            case AppStore::Account2:
            case AppStore::Account3:
                _privacyPolicyLink.clear();
                break;
            case AppStore::AddManually:
                _privacyPolicyLink = manager_.customYodoAdPrivacyPolicy;
                break;
        }
    }
}

void YodoAdsProvider::OnSdkInitializedEvent(bool success, const AdError& error) {
    Info(Tag() + " NoCode OnSdkInitializedEvent, success:" + (success ? "True" : "False") +
         ", error: " + error.ToString());
    if (!success) {
        Info("Failed to Initialize  Yodo AD");
        return;
    }
    Info(Tag() + " NoCode The initialization has succeeded");
    // The other settings load no banner at this point. ShowBannerAd does not read gameBanner, so a
    // request through it still loads one.
    if (manager_.gameBanner == AdsManager::GameBanner::AutoInitialize) LoadBannerAD();
    LoadInterstitialAD();
    LoadRewardedAD();
    // OnEnable requests this format too, but without waiting for the SDK to report a successful
    // start.
    LoadRewardedInterstitialAD();
    _isInitialized = true;
    if (manager_.enableYodoAppOpenAD) LoadAppOpenAD();
}

// ---- Banner ----

bool YodoAdsProvider::ShowBannerAd(const AdResultCallback& onCompleteCallBack,
                                   const AdResultCallback& onSkippedCallBack,
                                   const AdResultCallback& onFailedCallBack) {
    // True means only that a load was requested; whether a banner arrives is known when
    // OnBannerAdLoadedEvent runs. Each call replaces an existing banner, even a loaded one.
    if (!sdk_) return false;
    _onCompleteBannerAdCallBack = onCompleteCallBack;
    _onSkippedBannerAdCallBack = onSkippedCallBack;
    _onFailedBannerAdCallBack = onFailedCallBack;
    Info("Banner");
    LoadBannerAD();
    return true;
}

void YodoAdsProvider::LoadBannerAD() {
    if (!sdk_) return;
    // The provider keeps one banner at a time, so the old view goes before a new one is created.
    if (_bannerAdView) {
        UnsubscribeBannerView();
        _bannerAdView->Destroy();
        _bannerAdView.reset();
    }
    // The placement is read at every load, so a changed bannerPlacement takes effect with the next
    // banner.
    const platform::ads::BannerPosition position{.edge = manager_.bannerPlacement == AdsManager::BannerPlacement::Top
                                                             ? platform::ads::BannerEdge::Top
                                                             : platform::ads::BannerEdge::Bottom,
                                                 .align = platform::ads::BannerAlign::Center};
    _bannerAdView = sdk_->CreateBanner(platform::ads::BannerSize::Adaptive, position);
    // Connected before Load so that a banner that loads at once is not missed.
    bannerLoadedSubscription_ = _bannerAdView->onLoaded.Subscribe([this] { OnBannerAdLoadedEvent(); });
    _bannerAdView->Load();
}

void YodoAdsProvider::OnBannerAdLoadedEvent() {
    Info("Banner Ad Loaded");
    manager_.checkAdBannerLoaded = true;
    // With several providers, the banner that loaded last is the one that stays.
    manager_.DestroyBannerAdapters(this);
}

bool YodoAdsProvider::CheckBannerIsAvailable() {
    return _bannerAdView != nullptr;
}

void YodoAdsProvider::DestroyBanner() {
    if (!HasAccount()) {
        Info("No Account Selected!");
        return;
    }
    // Returning here keeps the success line for calls that really removed a banner.
    if (!_bannerAdView) return;
    UnsubscribeBannerView();
    _bannerAdView->Destroy();
    _bannerAdView.reset();
    Info("Banner AD Destroyed successfully!");
}

// ---- Interstitial ----

bool YodoAdsProvider::ShowInterstitial(const AdResultCallback& onCompleteCallBack,
                                       const AdResultCallback& onSkippedCallBack,
                                       const AdResultCallback& onFailedCallBack) {
    if (!sdk_) return false;
    FullScreenAd& ad = sdk_->Interstitial();
    // A miss starts a load, so a later request can succeed. The callbacks are stored only after
    // this test, so a refused request leaves those of an earlier one in place.
    if (!ad.IsLoaded()) {
        ad.Load();
        Info(Tag() + " NoCode Interstitial ad has not been cached.");
        return false;
    }
    _onCompleteInterstitialAdCallBack = onCompleteCallBack;
    _onSkippedInterstitialAdCallBack = onSkippedCallBack;
    _onFailedInterstitialAdCallBack = onFailedCallBack;
    // Raised before Show, so a focus change caused by the ad finds the flag set and
    // OnApplicationFocus opens nothing over it.
    _checkInterstitialOpen = true;
    ad.Show();
    return true;
}

void YodoAdsProvider::LoadInterstitialAD() {
    if (sdk_) sdk_->Interstitial().Load();
}

bool YodoAdsProvider::CheckInterstitialIsAvailable() {
    return sdk_ && sdk_->Interstitial().IsLoaded();
}

void YodoAdsProvider::OnInterstitialAdClosedEvent() {
    // Cleared before the callback runs, which may show the next interstitial at once.
    _checkInterstitialOpen = false;
    LoadInterstitialAD();
    // The caller gets its result when the ad closes, not when it is shown, and by then the next
    // load has been requested.
    CompleteAdResult(_onCompleteInterstitialAdCallBack, _onSkippedInterstitialAdCallBack,
                     _onFailedInterstitialAdCallBack, "");
}

// ---- Rewarded ----

bool YodoAdsProvider::ShowRewardedAd(const AdResultCallback& onCompleteCallBack,
                                     const AdResultCallback& onSkippedCallBack,
                                     const AdResultCallback& onFailedCallBack) {
    if (!sdk_) return false;
    // Two formats serve one request: the rewarded interstitial goes first, the video only when the
    // former is not loaded. Both report to OnRewardEarned, so one set of stored callbacks is
    // enough.
    const bool interstitialReady = rewardedInterstitialAd && rewardedInterstitialAd->IsLoaded();
    platform::ads::RewardedVideoAd& video = sdk_->RewardedVideo();
    // Refuses before the stored callbacks are touched. No load is started here, unlike in
    // ShowInterstitial; the event handlers request the next ads.
    if (!interstitialReady && !video.IsLoaded()) return false;
    _onCompleteRewardedAdCallBack = onCompleteCallBack;
    _onSkippedRewardedAdCallBack = onSkippedCallBack;
    _onFailedRewardedAdCallBack = onFailedCallBack;
    if (interstitialReady) {
        _checkRewardedAdOpen = true;
        rewardedInterstitialAd->Show();
        return true;
    }
    // Asked again: a binding to a device SDK may see a cached video expire between two questions.
    if (video.IsLoaded()) {
        _checkRewardedAdOpen = true;
        video.Show();
        return true;
    }
    Info(Tag() + "NoCode Reward video ad has not been cached.");
    return false;
}

void YodoAdsProvider::LoadRewardedAD() {
    if (sdk_) sdk_->RewardedVideo().Load();
}

void YodoAdsProvider::LoadRewardedInterstitialAD() {
    if (sdk_) sdk_->RewardedInterstitial().Load();
}

// Asks about the same two formats as ShowRewardedAd; change both together, or callers will be
// promised an ad that is then refused.
bool YodoAdsProvider::CheckRewardIsAvailable() {
    if (!sdk_) return false;
    if (rewardedInterstitialAd && rewardedInterstitialAd->IsLoaded()) return true;
    return sdk_->RewardedVideo().IsLoaded();
}

void YodoAdsProvider::OnRewardEarned() {
    // The callbacks are cleared as they are called: a second reward event, from either format, pays nothing.
    CompleteAdResult(_onCompleteRewardedAdCallBack, _onSkippedRewardedAdCallBack, _onFailedRewardedAdCallBack,
                     "Reward received");
    // The open flag is held for a delay of 1.0 after the reward, so focus coming back within that
    // time brings no app-open ad.
    Invoke("OnRewardAdClose", 1.0f, [this] { OnRewardAdClose(); });
}

void YodoAdsProvider::OnRewardAdClose() {
    _checkRewardedAdOpen = false;
}

// ---- App-open ----

void YodoAdsProvider::LoadAppOpenAD() {
    // _appOpenAd is assigned here only, so OnApplicationFocus can take null to mean that app-open
    // ads are not in use.
    if (!sdk_ || !manager_.enableYodoAppOpenAD) return;
    _appOpenAd = &sdk_->AppOpen();
    // Every close leads back here for the next load, so the handlers are connected the first time
    // and kept.
    if (!appOpen_.loaded) SubscribeAppOpen();
    _appOpenAd->Load();
}

void YodoAdsProvider::OnAppOpenAdLoadedEvent() {
    // Only the first loaded ad is shown at once, as the launch ad. Later ones stay loaded until
    // OnApplicationFocus shows them.
    if (!_checkFirstTimeOpen) return;
    _checkFirstTimeOpen = false;
    Info(EventLine("OnAppOpenAdLoadedEvent"));
    _appOpenAd->Show();
}

void YodoAdsProvider::OnAppOpenAdClosedEvent() {
    LoadAppOpenAD();
}

void YodoAdsProvider::OnApplicationFocus(bool hasFocus) {
    // Focus also comes back when one of this provider's own full-screen ads closes: no app-open ad then.
    if (!manager_.enableYodoAppOpenAD || !hasFocus || !_appOpenAd) return;
    // _checkFirstTimeOpen remains set until the launch ad has loaded; before that there is nothing
    // to show, and the loaded event will show it by itself.
    if (_checkInterstitialOpen || _checkFirstTimeOpen || _checkRewardedAdOpen) return;
    _appOpenAd->Show();
}

}  // namespace snackline
