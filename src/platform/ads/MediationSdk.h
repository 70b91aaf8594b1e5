// The ad-mediation SDK as the game sees it: start-up with a privacy configuration, one shared object
// per full-screen format (interstitial, rewarded video, rewarded interstitial, app-open), banner views
// the caller creates, and events for every step. SimulatedMediationSdk implements it for desktop and
// headless runs; a binding to a real SDK can implement it later.
// Contract for every implementation: all calls and events are on the main thread, and no event is
// raised from inside the call that caused it: events are delivered later, from the frame loop.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/AdEvent.h"

namespace platform::ads {

enum class AdFormat { Banner, Interstitial, RewardedVideo, RewardedInterstitial, AppOpen };
// "banner", "interstitial", "rewarded_video", "rewarded_interstitial", "app_open".
const char* AdFormatName(AdFormat format);

enum class AdErrorCode {
    None = 0,
    NotStarted = 1,  // the SDK did not start (or failed to)
    StartFailed = 2,
    NoFill = 3,          // no network had an ad to give
    NotLoaded = 4,       // shown while nothing is loaded
    AlreadyShowing = 5,  // shown while another full-screen ad is on screen
    ShowFailed = 6,
};

// Carried by every failure event (and by the started event, where code None means no error).
struct AdError {
    AdErrorCode code = AdErrorCode::None;
    std::string message;

    // "code 3: no ad available (no fill)"; empty for code None.
    std::string ToString() const;
};

// Set before Start. An empty address is not passed on.
struct BuildConfig {
    bool enableUserPrivacyDialog = false;
    std::string privacyPolicyUrl;
    std::string userAgreementUrl;
};

enum class BannerSize { Standard, Adaptive };  // Adaptive: the full screen width, height to match
enum class BannerEdge { Top, Bottom };
enum class BannerAlign { Left, Center, Right };
struct BannerPosition {
    BannerEdge edge = BannerEdge::Bottom;
    BannerAlign align = BannerAlign::Center;
    bool operator==(const BannerPosition&) const = default;
};

// What the SDK was asked and what came of it, for an events stream. Requests ("start", "load", "show",
// "close", "create" and "destroy" of banners, and the SDK's own "retry") are reported at the call; outcomes
// ("started", "start_failed", "loaded", "load_failed", "opened", "open_failed", "reward_earned", "closed")
// when delivered, just before the handlers run. `format` is AdFormatName, or "sdk" for start-up.
struct AdReport {
    std::string_view format;
    std::string_view event;
    std::string_view placement;  // empty when none was given
};
using AdObserver = std::function<void(const AdReport&)>;

// The SDK's one object for a full-screen format. Load and Show answer through the events.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;

    AdEvent<> onLoaded;
    AdEvent<const AdError&> onLoadFailed;
    AdEvent<> onOpened;
    AdEvent<const AdError&> onOpenFailed;
    AdEvent<> onClosed;

    virtual AdFormat format() const = 0;
    // Requests an ad: loaded or load-failed follows. While one is loading or loaded, nothing new happens.
    virtual void Load() = 0;
    // An ad is loaded and not yet shown.
    virtual bool IsLoaded() const = 0;
    // Shows the loaded ad, which is used up: opened ... closed follows, or open-failed (also when
    // nothing is loaded).
    void Show(std::string_view placement = {}) { ShowAd(placement); }

protected:
    virtual void ShowAd(std::string_view placement) = 0;
};

// A full-screen ad that pays: reward-earned comes before closed when it was watched to the end.
class RewardedAd : public FullScreenAd {
public:
    AdEvent<> onRewardEarned;
};

class RewardedVideoAd : public RewardedAd {
public:
    // When on, a failed load is tried again by the SDK itself after a delay, until one loads.
    virtual void SetDelayedRetryOnLoadFailure(bool enabled) = 0;
};

// A banner on screen. The SDK keeps it until Destroy, however long holders keep the pointer.
class BannerView {
public:
    virtual ~BannerView() = default;

    AdEvent<> onLoaded;
    AdEvent<const AdError&> onLoadFailed;

    virtual BannerSize size() const = 0;
    virtual BannerPosition position() const = 0;
    // Requests its ad: loaded or load-failed follows. Ignored once destroyed.
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    // Takes the view off the screen; it raises nothing more.
    virtual void Destroy() = 0;
    virtual bool destroyed() const = 0;
};

class MediationSdk {
public:
    virtual ~MediationSdk() = default;

    // Success flag and the error (code None on success).
    AdEvent<bool, const AdError&> onStarted;

    // Applies to the next Start.
    virtual void SetBuildConfig(const BuildConfig& config) = 0;
    // Starts the SDK: started follows. Loads asked for before then wait for it. Ignored while starting
    // or started; after a failed start it tries again.
    virtual void Start() = 0;
    virtual bool IsStarted() const = 0;

    // One shared object per format, alive as long as the SDK.
    virtual FullScreenAd& Interstitial() = 0;
    virtual RewardedVideoAd& RewardedVideo() = 0;
    virtual RewardedAd& RewardedInterstitial() = 0;
    virtual FullScreenAd& AppOpen() = 0;
    // A new banner view, on screen once loaded, until destroyed.
    virtual std::shared_ptr<BannerView> CreateBanner(BannerSize size, BannerPosition position) = 0;

    // The SDK's own prefix for log lines about it.
    virtual std::string_view LogTag() const = 0;
    // Replaces the observer (an empty function: none).
    virtual void SetObserver(AdObserver observer) = 0;
};

}  // namespace platform::ads
