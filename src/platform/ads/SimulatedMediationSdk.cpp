// The simulated SDK: a queue of timed deliveries, one load slot per format and per banner view, and
// the full-screen ad on screen.
#include "platform/ads/SimulatedMediationSdk.h"

#include <algorithm>
#include <utility>

#include "platform/World.h"

namespace platform::ads {

namespace {

// Times come from sums of float frame times; an event due "now" must not slip to the next frame.
constexpr double kTimeEpsilon = 1e-6;

// Code None leaves the switch and yields a default AdError, the form that stands for success.
AdError MakeError(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::None:
            break;
        case AdErrorCode::NotStarted:
            return {code, "the SDK has not started"};
        case AdErrorCode::StartFailed:
            return {code, "the SDK could not start (simulated failure)"};
        case AdErrorCode::NoFill:
            return {code, "no ad available (no fill)"};
        case AdErrorCode::NotLoaded:
            return {code, "no ad is loaded"};
        case AdErrorCode::AlreadyShowing:
            return {code, "another full-screen ad is showing"};
        case AdErrorCode::ShowFailed:
            return {code, "the ad could not be shown (simulated failure)"};
    }
    return {};
}

const char* AdTitle(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "Test ad - Banner";
        case AdFormat::Interstitial:
            return "Test ad - Interstitial";
        case AdFormat::RewardedVideo:
            return "Test ad - Rewarded video";
        case AdFormat::RewardedInterstitial:
            return "Test ad - Rewarded interstitial";
        case AdFormat::AppOpen:
            return "Test ad - App open";
    }
    return "Test ad";
}

// Must agree with the formats whose objects derive from RewardedAd: AdvanceShow casts AdOf(format)
// to RewardedAd on the strength of this test.
bool Rewarded(AdFormat format) {
    return format == AdFormat::RewardedVideo || format == AdFormat::RewardedInterstitial;
}

}  // namespace

// One shared full-screen object: every call goes to the SDK, which keeps the state.
template <class Base>
class SimulatedMediationSdk::FormatAd : public Base {
public:
    // Runs while the SDK is still being constructed, so it may store the reference but not call
    // through it.
    FormatAd(SimulatedMediationSdk& sdk, AdFormat format) : sdk_(sdk), format_(format) {}
    AdFormat format() const override { return format_; }
    void Load() override { sdk_.RequestLoad(format_); }
    // Turns false as soon as a show uses the ad up, not when the ad closes.
    bool IsLoaded() const override { return sdk_.SlotOf(format_).state == LoadState::Loaded; }

protected:
    void ShowAd(std::string_view placement) override { sdk_.RequestShow(format_, placement); }
    SimulatedMediationSdk& sdk_;
    const AdFormat format_;
};

// The retry switch lives in the SDK, which reads it when a load fails and again when the retry
// falls due, so turning it off in between cancels the waiting retry.
class SimulatedMediationSdk::VideoAd final : public FormatAd<RewardedVideoAd> {
public:
    using FormatAd::FormatAd;
    void SetDelayedRetryOnLoadFailure(bool enabled) override { sdk_.videoRetry_ = enabled; }
};

// Has to be owned by a shared_ptr, as CreateBanner arranges: Load hands out shared_from_this so
// that a pending load can watch the view through a weak pointer.
class SimulatedMediationSdk::Banner final : public BannerView, public std::enable_shared_from_this<Banner> {
public:
    Banner(SimulatedMediationSdk& sdk, BannerSize size, BannerPosition position)
        : sdk_(&sdk), size_(size), position_(position) {
        // BeginLoad raises its outcome through these pointers, which lets one load path serve
        // banner views and full-screen formats alike.
        slot_.onLoaded = &onLoaded;
        slot_.onLoadFailed = &onLoadFailed;
    }
    BannerSize size() const override { return size_; }
    BannerPosition position() const override { return position_; }
    void Load() override {
        if (sdk_) sdk_->RequestBannerLoad(shared_from_this());
    }
    bool IsLoaded() const override { return slot_.state == LoadState::Loaded; }
    void Destroy() override {
        if (sdk_) sdk_->DestroyBanner(*this);
    }
    bool destroyed() const override { return sdk_ == nullptr; }

    SimulatedMediationSdk* sdk_;  // null once destroyed (or the SDK is gone)
    LoadSlot slot_;

private:
    const BannerSize size_;
    const BannerPosition position_;
};

SimulatedMediationSdk::SimulatedMediationSdk(SimulationConfig config, uint64_t seed)
    : config_(config),
      rng_(seed),
      interstitial_(std::make_unique<FormatAd<FullScreenAd>>(*this, AdFormat::Interstitial)),
      appOpen_(std::make_unique<FormatAd<FullScreenAd>>(*this, AdFormat::AppOpen)),
      rewardedInterstitial_(std::make_unique<FormatAd<RewardedAd>>(*this, AdFormat::RewardedInterstitial)),
      rewardedVideo_(std::make_unique<VideoAd>(*this, AdFormat::RewardedVideo)) {
    // Needs the four ad objects to exist, because AdOf dereferences them. They stay on the heap at
    // fixed addresses, so the slots can point at their events.
    for (AdFormat f :
         {AdFormat::Interstitial, AdFormat::RewardedVideo, AdFormat::RewardedInterstitial, AdFormat::AppOpen}) {
        SlotOf(f).onLoaded = &AdOf(f).onLoaded;
        SlotOf(f).onLoadFailed = &AdOf(f).onLoadFailed;
    }
}

SimulatedMediationSdk::~SimulatedMediationSdk() {
    // Views their holders keep must not reach back into a gone SDK.
    for (auto& b : banners_) b->sdk_ = nullptr;
}

FullScreenAd& SimulatedMediationSdk::Interstitial() {
    return *interstitial_;
}
RewardedVideoAd& SimulatedMediationSdk::RewardedVideo() {
    return *rewardedVideo_;
}
RewardedAd& SimulatedMediationSdk::RewardedInterstitial() {
    return *rewardedInterstitial_;
}
FullScreenAd& SimulatedMediationSdk::AppOpen() {
    return *appOpen_;
}

// Banners have no shared object and would fall through to the app-open ad, so callers pass
// full-screen formats.
FullScreenAd& SimulatedMediationSdk::AdOf(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return *interstitial_;
        case AdFormat::RewardedVideo:
            return *rewardedVideo_;
        case AdFormat::RewardedInterstitial:
            return *rewardedInterstitial_;
        case AdFormat::AppOpen:
        case AdFormat::Banner:
            break;
    }
    return *appOpen_;
}

// Indexes follow creation order and move down when an earlier banner is destroyed; one out of
// range throws std::out_of_range.
const BannerView& SimulatedMediationSdk::liveBanner(size_t index) const {
    return *banners_.at(index);
}

// Runs on real time, so a changed timeScale does not slow ads or loads. While the world is paused
// that clock stands still, and so do ad progress and latencies.
void SimulatedMediationSdk::AttachTo(World& world) {
    frameService_ = world.frameServices.Add([this, &world] { Update(world.time.realtimeSinceStartup); });
}

// Keeps queue_ sorted by due time. With entries due at 1, 2 and 2, a new one due at 2 goes last
// and one due at 1.5 goes second. The sequence number records when an entry was queued, which
// Update needs to tell old entries from new.
void SimulatedMediationSdk::Queue(double due, std::function<void()> fire) {
    // Equal times keep the order of queueing.
    const auto at =
        std::upper_bound(queue_.begin(), queue_.end(), due, [](double t, const Pending& p) { return t < p.due; });
    queue_.insert(at, Pending{due, nextSeq_++, std::move(fire)});
}

void SimulatedMediationSdk::Update(double now) {
    // The clock does not run backwards, even if a smaller time is passed in.
    now_ = std::max(now_, now);
    // Comes before the sequence mark is taken, so a reward or close that the running ad queues
    // here can still be delivered in this same Update.
    AdvanceShow();
    // What the deliveries below queue waits for the next Update, so a handler that asks again at
    // once cannot keep this one going.
    const uint64_t queuedBefore = nextSeq_;
    // If the mark is 7, entries numbered below 7 may fire; one that a handler queues now gets 7 or
    // more and stops the loop when it reaches the front.
    while (!queue_.empty() && queue_.front().seq < queuedBefore && queue_.front().due <= now_ + kTimeEpsilon) {
        // Moved out and erased before the call, because the callback may queue more and so shift
        // or reallocate the vector under a reference to its front.
        std::function<void()> fire = std::move(queue_.front().fire);
        queue_.erase(queue_.begin());
        fire();
    }
}

void SimulatedMediationSdk::Report(AdFormat format, std::string_view event, std::string_view placement) {
    Report(AdFormatName(format), event, placement);
}

void SimulatedMediationSdk::Report(std::string_view format, std::string_view event, std::string_view placement) {
    // The report holds views, some into strings that die with the delivery, so an observer must
    // copy what it wants to keep.
    if (observer_) observer_(AdReport{format, event, placement});
}

// A probability of 0 never succeeds and 1 always does, as u stays below 1. Each call takes one
// draw from the generator, so adding, dropping or reordering calls changes later outcomes for the
// same seed.
bool SimulatedMediationSdk::Chance(double probability) {
    // 53 random bits as a double in [0, 1): the same on every standard library.
    const double u = static_cast<double>(rng_() >> 11) * 0x1.0p-53;
    return u < probability;
}

void SimulatedMediationSdk::Start() {
    Report("sdk", "start");
    if (start_ == StartState::Starting || start_ == StartState::Started) return;
    start_ = StartState::Starting;
    // Drawn at the request, not at delivery, so the outcome is settled before the latency runs.
    const bool ok = !Chance(config_.startFailureRate);
    Queue(now_ + config_.startLatency, [this, ok] {
        start_ = ok ? StartState::Started : StartState::Failed;
        Report("sdk", ok ? "started" : "start_failed");
        std::vector<std::function<void(bool)>> waiting;
        // Taken out of the member first, so a later Start after a failure does not run the same
        // waiters again.
        waiting.swap(awaitingStart_);
        // Waiting loads go ahead of the onStarted handlers, so their outcomes are queued before
        // those of loads the handlers request, and equal due times keep that order.
        for (auto& then : waiting) then(ok);
        onStarted.Raise(ok, ok ? AdError{} : MakeError(AdErrorCode::StartFailed));
    });
}

// A failed start counts as an answer: the callback runs at once with false. Before Start, or while
// it is under way, the callback is kept until the outcome is delivered.
void SimulatedMediationSdk::WhenStarted(std::function<void(bool started)> then) {
    if (start_ == StartState::Started || start_ == StartState::Failed)
        then(start_ == StartState::Started);
    else
        awaitingStart_.push_back(std::move(then));
}

void SimulatedMediationSdk::RequestLoad(AdFormat format) {
    Report(format, "load");
    // A repeated request is reported but changes nothing while the slot is loading or loaded.
    if (SlotOf(format).state != LoadState::Idle) return;
    BeginLoad(format, [this, format] { return &SlotOf(format); });
}

// Takes a lookup rather than a slot because a banner may be destroyed between the steps; a null
// result then drops the load without an event. The lookup must succeed at the time of the call,
// since the first line dereferences it unchecked.
void SimulatedMediationSdk::BeginLoad(AdFormat format, std::function<LoadSlot*()> find) {
    find()->state = LoadState::Loading;
    WhenStarted([this, format, find = std::move(find)](bool started) {
        if (!find()) return;
        // If the start failed, no draw is made. The latency counts from here, not from the
        // request: asked at 0 s, with the start delivered at 2 s and a latency of 1 s, the outcome
        // is due at 3 s.
        const bool filled = started && Chance(config_.of(format).fillRate);
        Queue(now_ + config_.of(format).loadLatency, [this, format, find, started, filled] {
            LoadSlot* slot = find();
            if (!slot) return;
            // Set before the events are raised, so a loaded handler can show the ad and a failure
            // handler can load again at once.
            slot->state = filled ? LoadState::Loaded : LoadState::Idle;
            if (filled) {
                Report(format, "loaded");
                slot->onLoaded->Raise();
                return;
            }
            // Queued before the failure handlers run. The retry goes through BeginLoad, so a
            // further failure comes back here and queues the next one.
            if (format == AdFormat::RewardedVideo && videoRetry_)
                Queue(now_ + config_.rewardedVideoRetryDelay, [this] {
                    // By now the game may have turned retries off or started a load of its own,
                    // and a slot that is loading or loaded must be left alone.
                    if (!videoRetry_ || SlotOf(AdFormat::RewardedVideo).state != LoadState::Idle) return;
                    Report(AdFormat::RewardedVideo, "retry");
                    BeginLoad(AdFormat::RewardedVideo, [this] { return &SlotOf(AdFormat::RewardedVideo); });
                });
            Report(format, "load_failed");
            slot->onLoadFailed->Raise(MakeError(started ? AdErrorCode::NoFill : AdErrorCode::NotStarted));
        });
    });
}

std::shared_ptr<BannerView> SimulatedMediationSdk::CreateBanner(BannerSize size, BannerPosition position) {
    Report(AdFormat::Banner, "create");
    auto banner = std::make_shared<Banner>(*this, size, position);
    banners_.push_back(banner);
    return banner;
}

void SimulatedMediationSdk::RequestBannerLoad(const std::shared_ptr<Banner>& banner) {
    Report(AdFormat::Banner, "load");
    if (banner->slot_.state != LoadState::Idle) return;
    // A live view is held by banners_, so the slot stays valid as long as the view is not destroyed.
    std::weak_ptr<Banner> weak = banner;
    // Gives null both for a view that is gone and for a destroyed one its caller still holds, so
    // neither hears of the outcome.
    BeginLoad(AdFormat::Banner, [weak]() -> LoadSlot* {
        auto b = weak.lock();
        return b && !b->destroyed() ? &b->slot_ : nullptr;
    });
}

void SimulatedMediationSdk::DestroyBanner(Banner& banner) {
    Report(AdFormat::Banner, "destroy");
    // Cleared first, which makes a pending load's lookup fail. The erase drops the SDK's share and
    // may free the view if nobody else holds it, so nothing may use banner afterwards.
    banner.sdk_ = nullptr;
    banners_.erase(std::remove_if(banners_.begin(), banners_.end(), [&](const auto& b) { return b.get() == &banner; }),
                   banners_.end());
}

// Both answers, opened and open-failed, go through the queue, so no handler runs inside the
// caller's Show.
void SimulatedMediationSdk::RequestShow(AdFormat format, std::string_view placement) {
    Report(format, "show", placement);
    AdErrorCode error = AdErrorCode::None;
    LoadSlot& slot = SlotOf(format);
    // Tested before the slot, so a show refused because another ad is up leaves the loaded ad
    // unused.
    if (showing_) {
        error = AdErrorCode::AlreadyShowing;
    } else if (slot.state != LoadState::Loaded) {
        error = AdErrorCode::NotLoaded;
    } else {
        slot.state = LoadState::Idle;  // used up, shown or not
        const FormatSimulation& sim = config_.of(format);
        // Taken for one show and reset. A show refused above does not reach this line and leaves
        // the script for the next.
        const ShowScript script = std::exchange(nextShow_, ShowScript::AsConfigured);
        const bool fails =
            script == ShowScript::FailToOpen || (script == ShowScript::AsConfigured && Chance(sim.showFailureRate));
        if (fails) {
            error = AdErrorCode::ShowFailed;
        } else {
            Showing s;
            s.ad.format = format;
            s.ad.placement = std::string(placement);
            s.ad.title = AdTitle(format);
            s.ad.length = sim.adLength;
            s.closeButtonDelay = sim.closeButtonDelay;
            s.closesEarly =
                script == ShowScript::CloseEarly || (script == ShowScript::AsConfigured && Chance(sim.earlyCloseRate));
            // Set at the call, before opened is delivered, so a second Show in the same frame is
            // already refused.
            showing_ = std::move(s);
            Queue(now_, [this, format] {
                if (!showing_ || showing_->ad.opened) return;
                showing_->ad.opened = true;
                // The ad's length and close delay count from the delivery of opened, not from the
                // call to Show.
                showing_->startedAt = now_;
                Report(format, "opened", showing_->ad.placement);
                AdOf(format).onOpened.Raise();
            });
            return;
        }
    }
    // The placement is copied because the caller's view may no longer be valid at delivery.
    Queue(now_, [this, format, error, place = std::string(placement)] {
        Report(format, "open_failed", place);
        AdOf(format).onOpenFailed.Raise(MakeError(error));
    });
}

// Moves the open ad on to now_. With a length of 15 s and a close delay of 5 s, an ad set to close
// early ends at 5 s without a reward; otherwise it reaches its end at 15 s, where a rewarded
// format queues its reward.
void SimulatedMediationSdk::AdvanceShow() {
    if (!showing_ || !showing_->ad.opened) return;
    Showing& s = *showing_;
    ShowingAd& ad = s.ad;
    ad.elapsed = now_ - s.startedAt;
    // If the close delay is not shorter than the ad, closing early is impossible: the ad plays to
    // its end, pays any reward and is then closed below.
    const bool early = s.closesEarly && s.closeButtonDelay < ad.length;
    if (early && ad.elapsed + kTimeEpsilon >= s.closeButtonDelay) {
        // Uses the exact closing time rather than now_, so a long frame does not reorder it among
        // other queued events. EndShow destroys what s and ad refer to, hence the immediate
        // return.
        EndShow(s.startedAt + s.closeButtonDelay);
        return;
    }
    // The ended flag keeps the reward from being queued again on later frames while the finished
    // ad waits for Close.
    if (!s.ended && ad.elapsed + kTimeEpsilon >= ad.length) {
        s.ended = true;
        const double end = s.startedAt + ad.length;
        if (Rewarded(ad.format))
            Queue(end, [this, format = ad.format, place = ad.placement] {
                Report(format, "reward_earned", place);
                static_cast<RewardedAd&>(AdOf(format)).onRewardEarned.Raise();
            });
        if (config_.autoClose || s.closesEarly) {
            // Due at the same time as the reward but queued after it, so reward-earned is
            // delivered before closed.
            EndShow(end);
            return;
        }
    }
    // The button appears after its delay or at the end, whichever comes first: with a delay of 20
    // s and a length of 15 s, at 15 s.
    ad.closeAvailable = s.ended || ad.elapsed + kTimeEpsilon >= s.closeButtonDelay;
    // A zero length counts as complete, which avoids dividing by zero; an ad left open past its
    // end stays at 1.
    ad.progress = ad.length > 0.0 ? static_cast<float>(std::min(1.0, ad.elapsed / ad.length)) : 1.0f;
}

// Needs an ad in showing_, whose format and placement are copied before the reset. The screen is
// free at once while closed follows by the queue, so an onClosed handler can show another ad.
void SimulatedMediationSdk::EndShow(double at) {
    Queue(at, [this, format = showing_->ad.format, place = showing_->ad.placement] {
        Report(format, "closed", place);
        AdOf(format).onClosed.Raise();
    });
    showing_.reset();
}

// Goes by closeAvailable as the last Update left it. Closing a rewarded ad after its delay but
// before its end queues closed alone, so no reward is paid.
bool SimulatedMediationSdk::Close() {
    if (!showing_ || !showing_->ad.closeAvailable) return false;
    Report(showing_->ad.format, "close", showing_->ad.placement);
    EndShow(now_);
    return true;
}

}  // namespace platform::ads
