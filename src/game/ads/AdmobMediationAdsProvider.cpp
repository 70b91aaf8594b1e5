// AdmobMediationAdsProvider: each operation names itself in its error.
#include "game/ads/AdmobMediationAdsProvider.h"

namespace snackline {

namespace {

// Answers each provider operation defined here with a NotImplementedError that names it, for
// example "AdmobMediationAdsProvider::ShowBannerAd is not implemented". The operations share this
// one helper, keep no state and need no order of calls. Because the helper is marked noreturn, the
// bool operations can end without a return value.
[[noreturn]] void NotImplemented(const char* operation) {
    throw NotImplementedError(std::string("AdmobMediationAdsProvider::") + operation + " is not implemented");
}

}  // namespace

// The manager initializes its providers right after attaching them, so a registered one would
// raise the error there, before any ad is requested.
void AdmobMediationAdsProvider::Initialize() {
    NotImplemented("Initialize");
}
// The callbacks are neither kept nor called; the caller gets the exception in place of a result.
bool AdmobMediationAdsProvider::ShowBannerAd(const AdResultCallback&, const AdResultCallback&,
                                             const AdResultCallback&) {
    NotImplemented("ShowBannerAd");
}
bool AdmobMediationAdsProvider::ShowInterstitial(const AdResultCallback&, const AdResultCallback&,
                                                 const AdResultCallback&) {
    NotImplemented("ShowInterstitial");
}
bool AdmobMediationAdsProvider::ShowRewardedAd(const AdResultCallback&, const AdResultCallback&,
                                               const AdResultCallback&) {
    NotImplemented("ShowRewardedAd");
}
void AdmobMediationAdsProvider::LoadBannerAD() {
    NotImplemented("LoadBannerAD");
}
void AdmobMediationAdsProvider::LoadInterstitialAD() {
    NotImplemented("LoadInterstitialAD");
}
void AdmobMediationAdsProvider::LoadRewardedAD() {
    NotImplemented("LoadRewardedAD");
}
void AdmobMediationAdsProvider::LoadAppOpenAD() {
    NotImplemented("LoadAppOpenAD");
}
// Raises the error rather than answering false, so a walk over the providers would end here
// instead of moving on to the next one.
bool AdmobMediationAdsProvider::CheckRewardIsAvailable() {
    NotImplemented("CheckRewardIsAvailable");
}
bool AdmobMediationAdsProvider::CheckInterstitialIsAvailable() {
    NotImplemented("CheckInterstitialIsAvailable");
}
bool AdmobMediationAdsProvider::CheckBannerIsAvailable() {
    NotImplemented("CheckBannerIsAvailable");
}
void AdmobMediationAdsProvider::DestroyBanner() {
    NotImplemented("DestroyBanner");
}

}  // namespace snackline
