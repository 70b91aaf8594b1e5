// AdsManager: the one door through which the game asks for advertising. It holds the store-account
// and banner settings, attaches its providers to its own object at its first update, and forwards
// every request to them in list order. A long-lived service, built once at start-up when the run begins
// in the start-up scene (AddServices) and kept across scene loads; it is reached through Instance(), and
// without a store account it never registers. Its settings come from content/ads.json through
// LoadAdsSettings, applied before the manager wakes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/ads/AdResultCallbacks.h"
#include "game/ads/IAdsProvider.h"
#include "game/ads/PrivacyPolicyLinks.h"
#include "game/content/ContentProblem.h"
#include "game/core/Singleton.h"

namespace platform {
class Log;
}
namespace platform::ads {
class MediationSdk;
}

namespace snackline {

class AdsManager : public StaticInstance<AdsManager> {
public:
    enum class Account : int32_t { GooglePlay = 0, AppStore = 1, Amazon = 2, None = 3 };
    enum class SplashSceneSwitcher : int32_t { Disable = 0, Enable = 2 };
    enum class BannerPlacement : int32_t { Top = 0, Bottom = 1 };
    enum class BannerType : int32_t { AdNetwork = 0, CpBanner = 1 };
    enum class GameBanner : int32_t { AutoInitialize = 1, ManualInitialize = 2, Disable = 3 };
    enum class YodoAdsGooglePlayPrivacyPolicyAccount : int32_t {
        Orvalle = 0,
        Brisquet = 1,
        Hollimar = 2,
        AddManually = 3
    };
    enum class YodoAdsAppStorePrivacyPolicyAccount : int32_t {
        Account1 = 0,
        Account2 = 1,
        Account3 = 2,
        AddManually = 3
    };

    // Attaches one provider component to the manager's own object and returns it (null: none).
    using ProviderFactory = std::function<IAdsProvider*(AdsManager&)>;

    // Settings, set before the manager wakes. None stops it at creation and turns the guarded
    // operations into logged no-ops.
    Account accountName = Account::None;
    GameBanner gameBanner = GameBanner::AutoInitialize;
    BannerType bannerState = BannerType::AdNetwork;  // kept with the settings; nothing reads it
    BannerPlacement bannerPlacement = BannerPlacement::Bottom;
    SplashSceneSwitcher splashSceneSwitch = SplashSceneSwitcher::Disable;
    YodoAdsGooglePlayPrivacyPolicyAccount yodoAdGooglePlayPrivacyPolicyAccount =
        YodoAdsGooglePlayPrivacyPolicyAccount::Orvalle;
    YodoAdsAppStorePrivacyPolicyAccount yodoAdAppStorePrivacyPolicyAccount =
        YodoAdsAppStorePrivacyPolicyAccount::Account1;
    std::string customYodoAdPrivacyPolicy;
    bool enableYodoAppOpenAD = false;
    // The configured privacy page of each publisher account.
    PrivacyPolicyLinks privacyPolicyLinks;

    // The ad-mediation SDK the mediation provider serves through; set by the start-up step, not owned.
    // It must outlive the manager's object (the provider unsubscribes from it when it goes).
    platform::ads::MediationSdk* mediationSdk = nullptr;

    // Providers to attach at the first update, in request order; filled by the start-up step.
    std::vector<ProviderFactory> providerFactories;

    // Set by a provider once its banner has loaded; never cleared.
    bool checkAdBannerLoaded = false;

    // Asks every provider to show its banner.
    void ShowBanner();
    bool CheckIsBannerLoaded();
    // Shows one interstitial through the first provider that can; a request nobody takes ends without
    // any callback. The placement id is ignored.
    void ShowInterstitial(AdResultCallback onComplete = {}, AdResultCallback onSkipped = {},
                          AdResultCallback onFailed = {}, const std::string& ironSourcePlacementID = "");
    bool CheckInterstitialIsLoaded();
    // Shows one rewarded ad through the first provider that takes it, without asking availability;
    // callers ask IsRewardReadyAvailable first. The placement id is ignored.
    void ShowRewardAd(AdResultCallback onComplete = {}, AdResultCallback onSkipped = {}, AdResultCallback onFailed = {},
                      const std::string& ironSourcePlacementID = "");
    bool IsRewardReadyAvailable();
    // Removes every provider's banner.
    void DestroyBanner();
    // Removes the banners of every provider except adsProvider, whose banner has just loaded.
    void DestroyBannerAdapters(const IAdsProvider* adsProvider);
    // Asks every provider to load a rewarded ad.
    void LoadRewardAD();
    // Loads build index 1 when the build holds at least two scenes; otherwise does nothing.
    void LoadMainScene();
    // Attaches the providers of providerFactories and appends them to the list.
    void PrepareAdProviders();
    // Calls Initialize on every provider, in list order.
    void InitializeAds();

protected:
    void Awake() override;
    void Start() override;

    // The providers share the manager's object, so they go exactly when it goes.
    std::vector<IAdsProvider*> _adsProviders;
    // The callbacks of the latest request of each kind; overwritten by the next one, never invoked here.
    AdResultCallback _onCompleteInterstitialAdCallBack, _onSkippedInterstitialAdCallBack,
        _onFailedInterstitialAdCallBack;
    AdResultCallback _onCompleteRewardedAdCallBack, _onSkippedRewardedAdCallBack, _onFailedRewardedAdCallBack;

private:
    // False (after logging the no-account error) when accountName is None.
    bool HasAccount();
    // An `ad` event of the manager: "request", then "accepted" (a provider is showing it) or "unavailable".
    void EmitAd(const char* format, const char* event);
};

// For callers elsewhere in the game: the registered manager's answer, false when none is registered.
bool AdsRewardAvailable();
bool AdsInterstitialLoaded();

// Authored manager settings read from a file; a field that is absent leaves the manager's value as is.
struct AdsSettings {
    std::optional<AdsManager::Account> accountName;
    std::optional<AdsManager::GameBanner> gameBanner;
    std::optional<AdsManager::BannerType> bannerState;
    std::optional<AdsManager::BannerPlacement> bannerPlacement;
    std::optional<AdsManager::SplashSceneSwitcher> splashSceneSwitch;
    std::optional<AdsManager::YodoAdsGooglePlayPrivacyPolicyAccount> yodoAdGooglePlayPrivacyPolicyAccount;
    std::optional<AdsManager::YodoAdsAppStorePrivacyPolicyAccount> yodoAdAppStorePrivacyPolicyAccount;
    std::optional<std::string> customYodoAdPrivacyPolicy;
    std::optional<bool> enableYodoAppOpenAD;
    PrivacyPolicyLinkSettings privacyPolicyLinks;

    // Call inside the scene's build scope, before the manager wakes.
    void ApplyTo(AdsManager& manager) const;
    bool operator==(const AdsSettings&) const = default;
};

// Reads a JSON object of settings keyed by field name, enumeration values by name (a regular file of
// at most kMaxContentFileSize bytes). Each problem is reported with the file and the key: an unknown
// key or a bad value leaves that setting out; a missing or unreadable file gives no settings at all, so
// the manager keeps its defaults (no store account: no ads).
AdsSettings ReadAdsSettings(const std::string& path, std::vector<ContentProblem>& problems);
// ReadAdsSettings, logging each problem as an error line.
AdsSettings LoadAdsSettings(const std::string& path, platform::Log& log);

}  // namespace snackline
