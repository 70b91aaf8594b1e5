// An ad source for tests whose availability the test sets; a rewarded video ends when the test says so.
#pragma once

#include <string>
#include <vector>

#include "game/ads/AdResultCallbacks.h"
#include "game/ads/AdsManager.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace testing_support {

using snackline::AdResultCallback;
using snackline::CompleteAdResult;
using snackline::IAdsProvider;

// Stands in for an ad provider without showing anything. A rewarded ad is split in two: the show
// call only stores its callbacks, and the test later calls FinishVideo to deliver the result.
// Interstitials are just logged by game time, and banners are always refused.
class FakeAds : public platform::Component, public IAdsProvider {
public:
    bool interstitialReady = false;
    bool rewardReady = false;
    std::vector<double> interstitialShownAt;

    void FinishVideo() { CompleteAdResult(onComplete_, onSkipped_, onFailed_, "rewarded"); }
    // Judged by the completion callback alone, so a video shown with an empty one does not count
    // as pending.
    bool videoPending() const { return static_cast<bool>(onComplete_); }

    void Initialize() override {}
    bool ShowBannerAd(const AdResultCallback&, const AdResultCallback&, const AdResultCallback&) override {
        return false;
    }
    // Succeeds even while interstitialReady is false, since that flag only answers the
    // availability check. The callbacks are dropped, so code waiting for one would wait forever.
    bool ShowInterstitial(const AdResultCallback&, const AdResultCallback&, const AdResultCallback&) override {
        interstitialShownAt.push_back(world().time.time);
        return true;
    }
    bool ShowRewardedAd(const AdResultCallback& c, const AdResultCallback& s, const AdResultCallback& f) override {
        // A refusal leaves the callbacks of an earlier video in place.
        if (!rewardReady) return false;
        onComplete_ = c;
        onSkipped_ = s;
        onFailed_ = f;
        return true;
    }
    void LoadBannerAD() override {}
    void LoadInterstitialAD() override {}
    void LoadRewardedAD() override {}
    void LoadAppOpenAD() override {}
    bool CheckRewardIsAvailable() override { return rewardReady; }
    bool CheckInterstitialIsAvailable() override { return interstitialReady; }
    bool CheckBannerIsAvailable() override { return false; }
    void DestroyBanner() override {}
    std::string DisplayText() const override { return "FakeAds"; }

private:
    AdResultCallback onComplete_, onSkipped_, onFailed_;
};

}  // namespace testing_support
