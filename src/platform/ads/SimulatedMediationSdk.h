// The ad-mediation SDK simulated: every request is answered after the latency its settings give,
// filled or failed by chance drawn from its own seeded generator, so a run repeats exactly under the
// same seed. Events are queued and delivered by Update, which AttachTo has the world call in frame
// step 8; never from inside the call that caused them. A full-screen ad on screen is a state a front end
// can draw (showing()) and the viewer can close (Close()); headless, it closes itself after its length.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FrameServices.h"
#include "platform/ads/MediationSdk.h"
#include "platform/ads/SimulationConfig.h"

namespace platform {
class World;
}

namespace platform::ads {

// The full-screen ad on screen, from the show until it closes.
struct ShowingAd {
    AdFormat format = AdFormat::Interstitial;
    std::string placement;
    std::string title;            // "Test ad - Rewarded video"
    bool opened = false;          // its opened event went out; the clock runs from then
    double elapsed = 0.0;         // seconds since it opened
    double length = 0.0;          // seconds it plays
    bool closeAvailable = false;  // the close button is up, so Close is honoured
    float progress = 0.0f;        // elapsed / length, 0 to 1
};

// A test's say over the next ad that is actually shown (loaded, nothing else on screen), of any format.
enum class ShowScript { AsConfigured, FailToOpen, CloseEarly };

class SimulatedMediationSdk final : public MediationSdk {
public:
    // `seed` drives every chance the settings leave open (a world's seed, for a repeatable run).
    SimulatedMediationSdk(SimulationConfig config, uint64_t seed);
    ~SimulatedMediationSdk() override;
    SimulatedMediationSdk(const SimulatedMediationSdk&) = delete;
    SimulatedMediationSdk& operator=(const SimulatedMediationSdk&) = delete;

    void SetBuildConfig(const BuildConfig& config) override { buildConfig_ = config; }
    void Start() override;
    bool IsStarted() const override { return start_ == StartState::Started; }
    FullScreenAd& Interstitial() override;
    RewardedVideoAd& RewardedVideo() override;
    RewardedAd& RewardedInterstitial() override;
    FullScreenAd& AppOpen() override;
    std::shared_ptr<BannerView> CreateBanner(BannerSize size, BannerPosition position) override;
    std::string_view LogTag() const override { return "[SimAds]"; }
    void SetObserver(AdObserver observer) override { observer_ = std::move(observer); }

    // Moves the simulation on to `now` (seconds; time never goes back) and delivers, in time order,
    // every event due by then that was queued before this call.
    void Update(double now);
    // From now on the world calls Update with its real time in frame step 8, until Detach or this goes.
    void AttachTo(World& world);
    void Detach() { frameService_.Reset(); }

    // The full-screen ad on screen, or null.
    const ShowingAd* showing() const { return showing_ ? &showing_->ad : nullptr; }
    // The viewer taps close: false, and nothing happens, while no close button is up. Before the end
    // of a rewarded ad, no reward follows.
    bool Close();
    void ScriptNextShow(ShowScript script) { nextShow_ = script; }

    size_t liveBannerCount() const { return banners_.size(); }
    const BannerView& liveBanner(size_t index) const;
    const BuildConfig& buildConfig() const { return buildConfig_; }
    // Changes apply to requests made from then on.
    SimulationConfig& config() { return config_; }
    double now() const { return now_; }

private:
    template <class Base>
    class FormatAd;
    class VideoAd;
    class Banner;
    enum class StartState { NotStarted, Starting, Started, Failed };
    enum class LoadState { Idle, Loading, Loaded };
    struct LoadSlot {
        LoadState state = LoadState::Idle;
        AdEvent<>* onLoaded = nullptr;
        AdEvent<const AdError&>* onLoadFailed = nullptr;
    };
    struct Showing {
        ShowingAd ad;
        double startedAt = 0.0;
        double closeButtonDelay = 0.0;
        bool closesEarly = false;
        bool ended = false;  // played to its end
    };
    struct Pending {
        double due;
        uint64_t seq;
        std::function<void()> fire;
    };

    void Queue(double due, std::function<void()> fire);
    void Report(AdFormat format, std::string_view event, std::string_view placement = {});
    void Report(std::string_view format, std::string_view event, std::string_view placement = {});
    bool Chance(double probability);
    void WhenStarted(std::function<void(bool started)> then);
    FullScreenAd& AdOf(AdFormat format);
    LoadSlot& SlotOf(AdFormat format) { return slots_[static_cast<size_t>(format)]; }

    void RequestLoad(AdFormat format);
    // `find` gives the load's slot, or null once its owner is gone.
    void BeginLoad(AdFormat format, std::function<LoadSlot*()> find);
    void RequestBannerLoad(const std::shared_ptr<Banner>& banner);
    void DestroyBanner(Banner& banner);
    void RequestShow(AdFormat format, std::string_view placement);
    void AdvanceShow();
    void EndShow(double at);

    SimulationConfig config_;
    std::mt19937_64 rng_;
    BuildConfig buildConfig_;
    AdObserver observer_;
    StartState start_ = StartState::NotStarted;
    std::vector<std::function<void(bool)>> awaitingStart_;
    std::vector<Pending> queue_;  // in order of (due, seq)
    uint64_t nextSeq_ = 0;
    double now_ = 0.0;

    std::unique_ptr<FormatAd<FullScreenAd>> interstitial_, appOpen_;
    std::unique_ptr<FormatAd<RewardedAd>> rewardedInterstitial_;
    std::unique_ptr<VideoAd> rewardedVideo_;
    std::array<LoadSlot, 5> slots_;  // by AdFormat; the banner's is unused (each view has its own)
    bool videoRetry_ = false;
    std::vector<std::shared_ptr<Banner>> banners_;  // the live views
    std::optional<Showing> showing_;
    ShowScript nextShow_ = ShowScript::AsConfigured;
    FrameServiceHandle frameService_;
};

}  // namespace platform::ads
