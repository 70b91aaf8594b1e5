// AdsManager: registration, the walks over the providers, and the reader of the settings file
// (the only translation unit of the ads package that parses JSON).
#include "game/ads/AdsManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <span>

#include "game/content/FileRead.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace snackline {

namespace {
// Passes the game's ad requests on to a list of providers, and turns a JSON file into the settings
// that steer this. Awake checks the account, Start attaches the providers through their factories
// and then initializes them, and from then on each request walks the list in registration order.
// Banner calls reach every provider, while interstitial and rewarded requests stop at the first
// one that accepts. The reader fills an AdsSettings of optional values, and ApplyTo copies just
// those present onto the manager. That has to happen before Awake, which already reads the account
// and the splash switch.
constexpr const char* kNoAccount = "No Account Selected!";
}

// Without an account the base class's Awake is skipped too, and so is the splash timer. The error
// is logged once here, which is why Start() returns without a message.
void AdsManager::Awake() {
    if (accountName == Account::None) {
        world().log.Error(kNoAccount);
        return;
    }
    StaticInstance<AdsManager>::Awake();
    // With the splash switch on, the change to the main scene is made by a 2 second timer and does
    // not wait for any ad or provider.
    if (splashSceneSwitch == SplashSceneSwitcher::Enable) Invoke("LoadMainScene", 2.0f, [this] { LoadMainScene(); });
}

// The order matters: InitializeAds() walks the list that PrepareAdProviders() fills.
void AdsManager::Start() {
    if (accountName == Account::None) return;
    PrepareAdProviders();
    InitializeAds();
}

// The order of the factories becomes the order in which providers are asked, so the preferred one
// belongs first. A factory may return null to register nothing. The list is not cleared first, so
// a second call would add the providers again.
void AdsManager::PrepareAdProviders() {
    // The mediation provider (YodoAdsProvider) is registered here, through the factory the start-up
    // step adds; with no factory the list stays empty and every request ends silently.
    for (const ProviderFactory& attach : providerFactories)
        if (IAdsProvider* provider = attach(*this)) _adsProviders.push_back(provider);
}

void AdsManager::InitializeAds() {
    for (IAdsProvider* provider : _adsProviders) provider->Initialize();
}

// Logs on every refused call, not just the first. Start() and ShowBanner() compare accountName
// themselves to stay silent.
bool AdsManager::HasAccount() {
    if (accountName != Account::None) return true;
    world().log.Error(kNoAccount);
    return false;
}

// An interstitial or rewarded request that passes the account check emits "request" and then
// either "accepted" or "unavailable"; a banner emits "request" alone.
void AdsManager::EmitAd(const char* format, const char* event) {
    // The SDK reports its own calls and outcomes ("source":"sdk"); these are the game's requests and
    // whether some provider took them.
    world().events.Emit("ad", {{"format", format}, {"event", event}, {"source", "manager"}});
}

// Asks every provider and ignores the answers, so one that refuses does not stop the walk. The
// three callbacks are empty because nothing in the game waits for a banner here.
void AdsManager::ShowBanner() {
    if (accountName == Account::None) return;
    EmitAd("banner", "request");
    for (IAdsProvider* provider : _adsProviders) {
        world().log.Info("Showing Banner");
        provider->ShowBannerAd({}, {}, {});
    }
}

bool AdsManager::CheckIsBannerLoaded() {
    if (!HasAccount()) return false;
    return std::ranges::any_of(_adsProviders, [](IAdsProvider* p) { return p->CheckBannerIsAvailable(); });
}

// The new callbacks replace those of the previous request before any provider is asked. If no
// provider accepts, none of the three is called, not even onFailed, so a caller must not make its
// progress depend on a callback alone. Example: with two providers, the first not loaded and the
// second accepting, the events are "request" and "accepted", and the first is never asked to show.
void AdsManager::ShowInterstitial(AdResultCallback onComplete, AdResultCallback onSkipped, AdResultCallback onFailed,
                                  const std::string& /*ironSourcePlacementID*/) {
    if (!HasAccount()) return;
    _onCompleteInterstitialAdCallBack = std::move(onComplete);
    _onSkippedInterstitialAdCallBack = std::move(onSkipped);
    _onFailedInterstitialAdCallBack = std::move(onFailed);
    EmitAd("interstitial", "request");
    for (IAdsProvider* provider : _adsProviders)
        if (provider->CheckInterstitialIsAvailable() &&
            provider->ShowInterstitial(_onCompleteInterstitialAdCallBack, _onSkippedInterstitialAdCallBack,
                                       _onFailedInterstitialAdCallBack)) {
            EmitAd("interstitial", "accepted");
            return;
        }
    EmitAd("interstitial", "unavailable");
}

bool AdsManager::CheckInterstitialIsLoaded() {
    if (!HasAccount()) return false;
    return std::ranges::any_of(_adsProviders, [](IAdsProvider* p) { return p->CheckInterstitialIsAvailable(); });
}

// Unlike ShowInterstitial() this does not check availability first: the provider's return value
// alone decides whether the walk goes on. A request nobody takes ends without a callback, so a
// screen that wants to tell the player has to ask AdsRewardAvailable() beforehand.
void AdsManager::ShowRewardAd(AdResultCallback onComplete, AdResultCallback onSkipped, AdResultCallback onFailed,
                              const std::string& /*ironSourcePlacementID*/) {
    if (!HasAccount()) return;
    _onCompleteRewardedAdCallBack = std::move(onComplete);
    _onSkippedRewardedAdCallBack = std::move(onSkipped);
    _onFailedRewardedAdCallBack = std::move(onFailed);
    EmitAd("rewarded", "request");
    for (IAdsProvider* provider : _adsProviders)
        if (provider->ShowRewardedAd(_onCompleteRewardedAdCallBack, _onSkippedRewardedAdCallBack,
                                     _onFailedRewardedAdCallBack)) {
            EmitAd("rewarded", "accepted");
            return;
        }
    EmitAd("rewarded", "unavailable");
}

// True as soon as one provider has a reward ready; an empty list gives false.
bool AdsManager::IsRewardReadyAvailable() {
    if (!HasAccount()) return false;
    return std::ranges::any_of(_adsProviders, [](IAdsProvider* p) { return p->CheckRewardIsAvailable(); });
}

void AdsManager::DestroyBanner() {
    if (!HasAccount()) return;
    for (IAdsProvider* provider : _adsProviders) provider->DestroyBanner();
}

// Compares by address and spares just the given provider; passing null destroys the banners of all
// of them.
void AdsManager::DestroyBannerAdapters(const IAdsProvider* adsProvider) {
    for (IAdsProvider* provider : _adsProviders) {
        if (provider == adsProvider) continue;
        world().log.Info("provider : " + provider->DisplayText());
        provider->DestroyBanner();
    }
}

void AdsManager::LoadRewardAD() {
    for (IAdsProvider* provider : _adsProviders) provider->LoadRewardedAD();
}

// Index 1 is the second scene in the list, so with fewer than two scenes the current one stays.
void AdsManager::LoadMainScene() {
    if (world().sceneList().size() >= 2) world().LoadScene(1);
}

// Lets game code ask without checking for a manager: with none registered the answer is false.
bool AdsRewardAvailable() {
    AdsManager* ads = AdsManager::Instance();
    return ads && ads->IsRewardReadyAvailable();
}

bool AdsInterstitialLoaded() {
    AdsManager* ads = AdsManager::Instance();
    return ads && ads->CheckInterstitialIsLoaded();
}

// ---- Settings file ----

void AdsSettings::ApplyTo(AdsManager& manager) const {
    // An empty optional leaves the manager's own value alone. A file holding only
    // "bannerPlacement": "Top" therefore changes that one field and no other.
    if (accountName) manager.accountName = *accountName;
    if (gameBanner) manager.gameBanner = *gameBanner;
    if (bannerState) manager.bannerState = *bannerState;
    if (bannerPlacement) manager.bannerPlacement = *bannerPlacement;
    if (splashSceneSwitch) manager.splashSceneSwitch = *splashSceneSwitch;
    if (yodoAdGooglePlayPrivacyPolicyAccount)
        manager.yodoAdGooglePlayPrivacyPolicyAccount = *yodoAdGooglePlayPrivacyPolicyAccount;
    if (yodoAdAppStorePrivacyPolicyAccount)
        manager.yodoAdAppStorePrivacyPolicyAccount = *yodoAdAppStorePrivacyPolicyAccount;
    if (customYodoAdPrivacyPolicy) manager.customYodoAdPrivacyPolicy = *customYodoAdPrivacyPolicy;
    if (enableYodoAppOpenAD) manager.enableYodoAppOpenAD = *enableYodoAppOpenAD;
    // The links are not optional as a group but one by one, so the group is applied
    // unconditionally.
    privacyPolicyLinks.ApplyTo(manager.privacyPolicyLinks);
}

namespace {

using nlohmann::ordered_json;
using M = AdsManager;

// Pairs the spelling used in the settings file with its enumerator. Names are compared exactly, so
// "top" does not match "Top".
template <class E>
struct Named {
    const char* name;
    E value;
};

// "None" is a real choice that switches the manager off, unlike a missing key, which keeps the
// manager's value.
constexpr Named<M::Account> kAccounts[] = {{"GooglePlay", M::Account::GooglePlay},
                                           {"AppStore", M::Account::AppStore},
                                           {"Amazon", M::Account::Amazon},
                                           {"None", M::Account::None}};
constexpr Named<M::GameBanner> kGameBanners[] = {{"AutoInitialize", M::GameBanner::AutoInitialize},
                                                 {"ManualInitialize", M::GameBanner::ManualInitialize},
                                                 {"Disable", M::GameBanner::Disable}};
constexpr Named<M::BannerType> kBannerTypes[] = {{"AdNetwork", M::BannerType::AdNetwork},
                                                 {"CpBanner", M::BannerType::CpBanner}};
constexpr Named<M::BannerPlacement> kPlacements[] = {{"Top", M::BannerPlacement::Top},
                                                     {"Bottom", M::BannerPlacement::Bottom}};
constexpr Named<M::SplashSceneSwitcher> kSplash[] = {{"Disable", M::SplashSceneSwitcher::Disable},
                                                     {"Enable", M::SplashSceneSwitcher::Enable}};
constexpr Named<M::YodoAdsGooglePlayPrivacyPolicyAccount> kGooglePlayPolicies[] = {
    {"Orvalle", M::YodoAdsGooglePlayPrivacyPolicyAccount::Orvalle},
    {"Brisquet", M::YodoAdsGooglePlayPrivacyPolicyAccount::Brisquet},
    {"Hollimar", M::YodoAdsGooglePlayPrivacyPolicyAccount::Hollimar},
    {"AddManually", M::YodoAdsGooglePlayPrivacyPolicyAccount::AddManually}};
constexpr Named<M::YodoAdsAppStorePrivacyPolicyAccount> kAppStorePolicies[] = {
    {"Account1", M::YodoAdsAppStorePrivacyPolicyAccount::Account1},
    {"Account2", M::YodoAdsAppStorePrivacyPolicyAccount::Account2},
    {"Account3", M::YodoAdsAppStorePrivacyPolicyAccount::Account3},
    {"AddManually", M::YodoAdsAppStorePrivacyPolicyAccount::AddManually}};

// Holds a pointer to member, so one table entry can name the field to write in whichever settings
// object is being filled.
struct NamedLink {
    const char* name;
    std::optional<std::string> PrivacyPolicyLinkSettings::*link;
};
constexpr NamedLink kPolicyLinks[] = {{"Orvalle", &PrivacyPolicyLinkSettings::orvalle},
                                      {"Brisquet", &PrivacyPolicyLinkSettings::brisquet},
                                      {"Hollimar", &PrivacyPolicyLinkSettings::hollimar},
                                      {"Account1", &PrivacyPolicyLinkSettings::account1}};

// Takes every text under a known account name; false when anything else was there too.
bool ReadPolicyLinks(const ordered_json& v, PrivacyPolicyLinkSettings& out) {
    if (!v.is_object()) return false;
    bool clean = true;
    for (const auto& item : v.items()) {
        // An unknown name or a non-text value marks the result but does not stop the loop, so the
        // good links after it are still taken.
        const auto named = std::ranges::find_if(kPolicyLinks, [&](const NamedLink& n) { return item.key() == n.name; });
        if (named == std::end(kPolicyLinks) || !item.value().is_string())
            clean = false;
        else
            out.*(named->link) = item.value().get<std::string>();
    }
    return clean;
}

// On failure out is left untouched. Callers spell out E because it cannot be deduced from a plain
// array passed as a span.
template <class E>
bool ReadEnum(const ordered_json& v, std::span<const Named<E>> names, std::optional<E>& out) {
    if (!v.is_string()) return false;
    for (const Named<E>& n : names)
        if (v.get_ref<const std::string&>() == n.name) {
            out = n.value;
            return true;
        }
    return false;
}

// Reads one key's value into the settings; false when the value does not fit the field.
using FieldReader = bool (*)(const ordered_json&, AdsSettings&);

struct Field {
    const char* key;
    FieldReader read;
};

// One entry per accepted key; the lambdas capture nothing, so they convert to the plain function
// pointer in Field. A new setting needs an entry here and a line in AdsSettings::ApplyTo, or it is
// read and never reaches the manager.
constexpr Field kFields[] = {
    {"accountName",
     [](const ordered_json& v, AdsSettings& s) { return ReadEnum<M::Account>(v, kAccounts, s.accountName); }},
    {"gameBanner",
     [](const ordered_json& v, AdsSettings& s) { return ReadEnum<M::GameBanner>(v, kGameBanners, s.gameBanner); }},
    {"bannerState",
     [](const ordered_json& v, AdsSettings& s) { return ReadEnum<M::BannerType>(v, kBannerTypes, s.bannerState); }},
    {"bannerPlacement", [](const ordered_json& v,
                           AdsSettings& s) { return ReadEnum<M::BannerPlacement>(v, kPlacements, s.bannerPlacement); }},
    {"splashSceneSwitch",
     [](const ordered_json& v, AdsSettings& s) {
         return ReadEnum<M::SplashSceneSwitcher>(v, kSplash, s.splashSceneSwitch);
     }},
    {"yodoAdGooglePlayPrivacyPolicyAccount",
     [](const ordered_json& v, AdsSettings& s) {
         return ReadEnum<M::YodoAdsGooglePlayPrivacyPolicyAccount>(v, kGooglePlayPolicies,
                                                                   s.yodoAdGooglePlayPrivacyPolicyAccount);
     }},
    {"yodoAdAppStorePrivacyPolicyAccount",
     [](const ordered_json& v, AdsSettings& s) {
         return ReadEnum<M::YodoAdsAppStorePrivacyPolicyAccount>(v, kAppStorePolicies,
                                                                 s.yodoAdAppStorePrivacyPolicyAccount);
     }},
    {"customYodoAdPrivacyPolicy",
     [](const ordered_json& v, AdsSettings& s) {
         if (!v.is_string()) return false;
         s.customYodoAdPrivacyPolicy = v.get<std::string>();
         return true;
     }},
    {"enableYodoAppOpenAD",
     [](const ordered_json& v, AdsSettings& s) {
         // Strict on type: 1 or "true" is refused. Checking first also matters because get<bool>()
         // throws on another type.
         if (!v.is_boolean()) return false;
         s.enableYodoAppOpenAD = v.get<bool>();
         return true;
     }},
    {"privacyPolicyLinks",
     [](const ordered_json& v, AdsSettings& s) { return ReadPolicyLinks(v, s.privacyPolicyLinks); }},
};

}  // namespace

// Reports trouble by appending to problems, never clearing it, and returns whatever could be read.
// A problem with the whole file returns empty settings, while one bad key costs only itself.
AdsSettings ReadAdsSettings(const std::string& path, std::vector<ContentProblem>& problems) {
    AdsSettings settings;
    std::string text, error;
    switch (ReadSmallFile(path, kMaxContentFileSize, text, error)) {
        case FileReadStatus::Missing:
            problems.push_back({path, "", "is missing (the manager keeps its defaults)"});
            return settings;
        case FileReadStatus::Unreadable:
            problems.push_back({path, "", error + " (the manager keeps its defaults)"});
            return settings;
        case FileReadStatus::Ok:
            break;
    }
    // With exceptions off, malformed text gives a discarded value, which is not an object. The
    // single test that follows therefore covers broken JSON as well as a valid array or number.
    const ordered_json root = ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) {
        problems.push_back({path, "", "is not a readable JSON object (the manager keeps its defaults)"});
        return settings;
    }
    // Example: {"bannerPlacement": "Left", "gameBanner": "Disable"} adds one problem for
    // bannerPlacement, leaves that optional empty and still sets gameBanner. Problems come out in
    // the file's order, because ordered_json keeps it.
    for (const auto& item : root.items()) {
        const std::string& key = item.key();
        const ordered_json& value = item.value();
        const auto field = std::ranges::find_if(kFields, [&](const Field& f) { return key == f.key; });
        if (field == std::end(kFields))
            problems.push_back({path, key, "unknown key"});
        else if (!field->read(value, settings))
            problems.push_back({path, key, "bad value " + value.dump() + " (left out)"});
    }
    return settings;
}

// Writes one error line per problem and returns the settings anyway, so a bad file does not stop
// the start-up.
AdsSettings LoadAdsSettings(const std::string& path, platform::Log& log) {
    std::vector<ContentProblem> problems;
    AdsSettings settings = ReadAdsSettings(path, problems);
    for (const ContentProblem& p : problems) log.Error("Ads settings: " + p.ToString());
    return settings;
}

}  // namespace snackline
