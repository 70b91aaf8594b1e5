// A start-up scene in miniature for the mediation provider's tests: an ads manager wired to a simulated
// SDK through AttachYodoAdsProvider, as the start-up step does it, with round latencies that frames of
// 1/8 s land on exactly. It reads back what the SDK was asked (its reports), the log, and the rewards
// paid to callbacks it hands out.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdsManager.h"
#include "game/ads/YodoAdsProvider.h"
#include "platform/ads/SimulatedMediationSdk.h"
#include "support/TestWorld.h"

namespace testing_support {

using Strings = std::vector<std::string>;

// Start 0.5 s, every load 1 s, every ad 3 s long with its close button after 1 s.
inline platform::ads::SimulationConfig QuickAdsConfig() {
    using platform::ads::AdFormat;
    platform::ads::SimulationConfig c;
    c.startLatency = 0.5;
    c.rewardedVideoRetryDelay = 2.0;
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::RewardedVideo,
                       AdFormat::RewardedInterstitial, AdFormat::AppOpen})
        c.of(f) = platform::ads::FormatSimulation{.loadLatency = 1.0, .adLength = 3.0, .closeButtonDelay = 1.0};
    return c;
}

struct YodoRig {
    static constexpr double kStart = 0.5;
    static constexpr double kLoad = 1.0;
    static constexpr double kAdLength = 3.0;

    // Declared before the world: the SDK outlives the provider, which unsubscribes when it goes.
    Strings paid;
    Strings reports;
    std::unique_ptr<platform::ads::SimulatedMediationSdk> sdk;
    TestWorld tw;
    snackline::AdsManager* manager = nullptr;
    snackline::YodoAdsProvider* provider = nullptr;

    YodoRig() {
        tw.dt = 0.125f;
        sdk = std::make_unique<platform::ads::SimulatedMediationSdk>(QuickAdsConfig(), 7);
        sdk->AttachTo(tw.world);
        sdk->SetObserver([this](const platform::ads::AdReport& r) {
            reports.push_back(std::string(r.format) + "/" + std::string(r.event));
        });
    }

    // The manager as the start-up step builds it (kept across scene loads), changed by `configure`, then
    // one frame: the provider is attached and the SDK asked to start.
    void Build(const std::function<void(snackline::AdsManager&)>& configure = {}) {
        tw.world.BuildPersistent([&](platform::World& w) {
            manager = w.CreateObject("AdsManager")->AddComponent<snackline::AdsManager>();
            manager->accountName = snackline::AdsManager::Account::GooglePlay;
            manager->mediationSdk = sdk.get();
            manager->providerFactories.push_back(snackline::AttachYodoAdsProvider);
            if (configure) configure(*manager);
        });
        tw.Step();
        provider = manager->gameObject().GetComponent<snackline::YodoAdsProvider>();
    }
    // Built, started, and every first load delivered.
    void Running(const std::function<void(snackline::AdsManager&)>& configure = {}) {
        Build(configure);
        tw.StepSeconds(kStart + kLoad);
    }
    // Steps until the full-screen ad on screen has closed (at most 10 s).
    void UntilNoAdShowing() {
        for (int i = 0; i < 80 && sdk->showing(); ++i) tw.Step();
    }

    snackline::AdResultCallback Pay(const std::string& tag) {
        return [this, tag](const std::string& text) { paid.push_back(tag + ":" + text); };
    }
    int Reported(const std::string& report, size_t from = 0) const {
        int n = 0;
        for (size_t i = from; i < reports.size(); ++i) n += reports[i] == report ? 1 : 0;
        return n;
    }
    Strings ReportsSince(size_t from) const {
        return Strings(reports.begin() + static_cast<long>(from), reports.end());
    }
    size_t LogMark() const { return tw.world.log.lines().size(); }
    // Log lines from `from` on, as "E:text" (error) or "I:text".
    Strings LogSince(size_t from) const {
        Strings out;
        const auto& lines = tw.world.log.lines();
        for (size_t i = from; i < lines.size(); ++i) out.push_back((lines[i].error ? "E:" : "I:") + lines[i].text);
        return out;
    }
    // The banner's lines among them (the full-screen formats' event lines left out).
    Strings BannerLogSince(size_t from) const {
        Strings out;
        for (const std::string& line : LogSince(from))
            if (line.rfind("I:Banner", 0) == 0) out.push_back(line);
        return out;
    }
};

}  // namespace testing_support
