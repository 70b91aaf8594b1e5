// The autoplay bot: panel handling, steering and the per-level report.
#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/ads/AdOverlay.h"
#include "game/ads/AdsManager.h"
#include "game/core/TagsManager.h"
#include "game/flow/GameManager.h"
#include "game/runner/FoodItems.h"
#include "game/runner/MyManualTranslate.h"
#include "game/runner/PlayerController.h"
#include "game/save/DataManager.h"
#include "game/ui/UIManager.h"

namespace snackline {

using platform::Vector2;
using platform::Vector3;

namespace {
constexpr int kPausedReactionFrames = 21;  // the same moment at 60 frames a second

// 53 random bits as a double in [0, 1): the same on every standard library.
double Unit(std::mt19937_64& rng) {
    return static_cast<double>(rng() >> 11) * 0x1.0p-53;
}

// What one gate adds to one item as it is now (a second bake takes its whole worth), by the food's rules.
float GainFor(const std::string& tag, const FoodItem& f) {
    const ItemType food = f.itemType;
    const bool pressed = f.Applied(Prep::PUNCHING);
    const bool needsPress = food == ItemType::PIZZA || food == ItemType::BURGER || food == ItemType::HOTDOG;
    if (food == ItemType::COFFEE) {
        if (tag == TagsManager::sauce) return 3.0f;
        if (tag == TagsManager::ingredients2) return 7.0f;
        if (tag == TagsManager::sauce2 || tag == TagsManager::bake || tag == TagsManager::ingredients ||
            tag == TagsManager::props)
            return 2.0f;
        return 0.0f;
    }
    // Pressing is worth little itself but opens the gates that pay: sauce, toppings, crusts.
    if (tag == TagsManager::pierce) return pressed ? 0.0f : (needsPress ? 5.0f : 1.0f);
    if (tag == TagsManager::bake) return f.Applied(Prep::BAKING) ? -static_cast<float>(f.worth) - 2.0f : 2.0f;
    if (tag == TagsManager::sauce) {
        if (food == ItemType::DONUT) return f.Applied(Prep::SAUCE) ? 0.0f : 2.0f;
        if (food == ItemType::HOTDOG && f.Applied(Prep::SAUCE)) return 0.0f;
        return pressed ? 2.0f : 0.0f;
    }
    if (tag == TagsManager::sauce2)
        return (food == ItemType::BURGER || food == ItemType::HOTDOG) && pressed ? 2.0f : 0.0f;
    if (tag == TagsManager::ingredients) return !needsPress || pressed ? 5.0f : 0.0f;
    if (tag == TagsManager::ingredients2)
        return (food == ItemType::BURGER || food == ItemType::HOTDOG) && pressed ? 5.0f : 0.0f;
    if (tag == TagsManager::props) return food == ItemType::PIZZA ? 2.0f : 0.0f;
    if (tag == TagsManager::thinCrust || tag == TagsManager::thickCrust)
        return food == ItemType::PIZZA && pressed ? 1.0f : 0.0f;
    return 0.0f;
}
}  // namespace

std::optional<BotSkill> BotSkillNamed(const std::string& name) {
    if (name == "novice") return BotSkill::Novice;
    if (name == "casual") return BotSkill::Casual;
    if (name == "expert") return BotSkill::Expert;
    return std::nullopt;
}

BotSkillTraits TraitsOf(BotSkill skill) {
    switch (skill) {
        case BotSkill::Novice:
            return {0.45, 1.1f, 0.3};
        case BotSkill::Casual:
            return {0.25, 0.55f, 0.65};
        case BotSkill::Expert:
            return {0.08, 0.12f, 0.95};
        case BotSkill::Default:
            break;
    }
    return {};
}

AutoplayBot::AutoplayBot(platform::World& world, int levels, std::FILE* out)
    : world_(world),
      levels_(levels),
      out_(out),
      rng_(world.device.seed() ^ 0xB07B07B07ull),
      stacking_(world.device.seed() ^ 0x57AC57AC57ull),
      shop_(world.device.seed()),
      skillRng_(world.device.seed() ^ 0x5C111C0DEull) {}

void AutoplayBot::SetSkill(BotSkill skill) {
    skill_ = skill;
    traits_ = TraitsOf(skill);
}

bool AutoplayBot::Chance(double probability) {
    return Unit(rng_) < probability;
}

void AutoplayBot::Tap(const Vector2& p) {
    world_.input.QueuePointer(platform::PointerAction::Down, p);
    releaseNext_ = true;
    releaseAt_ = p;
}

std::optional<Vector2> AutoplayBot::ShownAt(const char* name) {
    platform::GameObject* go = world_.FindObject(name);
    if (!go || !go->activeInHierarchy()) return std::nullopt;
    auto* button = go->GetComponent<platform::Selectable>();
    if (button && !button->interactable) return std::nullopt;
    auto* rt = go->GetComponent<platform::RectTransform>();
    if (!rt) return std::nullopt;
    return rt->ScreenRect().center();
}

bool AutoplayBot::TapIfShown(const char* name) {
    const std::optional<Vector2> at = ShownAt(name);
    if (!at) return false;
    // Wait until the panel has been visible for a moment.
    if (panel_ != name) {
        panel_ = name;
        panelSince_ = world_.time.time;
        return true;
    }
    if (world_.time.time - panelSince_ < kReactionSeconds || world_.time.time < nextActionAt_) return true;
    Tap(*at);
    nextActionAt_ = world_.time.time + kReactionSeconds;
    panel_.clear();
    return true;
}

void AutoplayBot::WatchProgress() {
    DataManager* dm = DataManager::Instance();
    if (!dm) return;
    const GameData& d = dm->gameDta;
    if (GameManager* gm = GameManager::Instance(); gm && !gm->currentLayoutName().empty()) {
        lastFood_ = ItemTypeName(gm->currentFood());
        lastLayout_ = gm->currentLayoutName();
        if (gm->currentGameState == GameState::OVER) lastCash_ = d.currentLevelCoins;
    }
    if (lastLevel_ < 0) {
        lastLevel_ = d.level;
        return;
    }
    if (d.level != lastLevel_) {
        ++completed_;
        lastProgressAt_ = world_.time.time;
        std::fprintf(out_, "level=%d food=%s layout=%s cash=%d coins=%d\n", lastLevel_, lastFood_.c_str(),
                     lastLayout_.c_str(), lastCash_, d.coins);
        std::fflush(out_);
        lastLevel_ = d.level;
    }
}

bool AutoplayBot::stuck() const {
    return world_.time.time - lastProgressAt_ > 600.0;
}

void AutoplayBot::BeforeFrame() {
    const platform::WorldScope running(world_);  // the bot looks through its own world's Instance()s
    WatchProgress();
    if (done()) return;
    if (releaseNext_) {
        world_.input.QueuePointer(platform::PointerAction::Up, releaseAt_);
        releaseNext_ = false;
        return;
    }
    // A window that lost the focus pauses the run; the bot comes back as a player would and resumes it.
    if (world_.paused()) {
        if (fingerDown_) {
            world_.input.QueuePointer(platform::PointerAction::Up, finger_);
            fingerDown_ = false;
            return;
        }
        // The game's clocks stand still under the pause: the bot counts frames to react instead.
        if (++pausedFrames_ < kPausedReactionFrames) return;
        pausedFrames_ = 0;
        for (const char* name : {"QuitConfirmNo", "HomeConfirmNo", "LeaveConfirmNo", "ResumeButton"}) {
            if (const std::optional<Vector2> at = ShownAt(name)) {
                Tap(*at);
                return;
            }
        }
        return;
    }
    pausedFrames_ = 0;
    if (stacking_.BeforeFrame(world_)) return;
    GameManager* gm = GameManager::Instance();
    const platform::ads::ShowingAd* ad = AdOnScreen();
    if (fingerDown_ && (ad || !gm || gm->currentGameState != GameState::PLAY)) {
        world_.input.QueuePointer(platform::PointerAction::Up, finger_);
        fingerDown_ = false;
        return;
    }
    if (ad) {
        WatchAd(*ad);
        return;
    }
    // The cross-promotion's interstitial is looked at and closed like any panel.
    if (TapIfShown("CrossPromotionClose")) return;
    if (AnswerLeaveQuestions()) return;
    if (Vector2 tap{-1.0f}; shop_.BeforeFrame(world_, &tap)) {
        if (tap.x >= 0.0f) Tap(tap);
        return;
    }
    if (gm && gm->currentGameState == GameState::PLAY) {
        Steer();
        return;
    }
    // Panels, most specific first. Offers are declined unless a video can be shown.
    const bool video = AdsRewardAvailable();
    if (TapIfShown(video ? "YesButton" : "NoButton")) return;
    if (video && TapIfShown("RewardClaimButton")) return;
    if (TapIfShown("RewardLooseButton")) return;
    ChooseOnWinPanel(video);
    if (claim_ && video && TapIfShown("ClaimButton")) return;
    if (TapIfShown("GetButton")) return;
    if (!gm || gm->currentGameState != GameState::IDLE) return;
    // Now and then a visit to the shop first; back on the start panel the level plays on.
    if (DataManager* dm = DataManager::Instance(); dm && shop_.WantsShop(dm->gameDta.level) && TapIfShown("ShopButton"))
        return;
    TapIfShown("StartButton");
}

bool AutoplayBot::AnswerLeaveQuestions() {
    for (const char* no : {"QuitConfirmNo", "HomeConfirmNo", "LeaveConfirmNo"})
        if (TapIfShown(no)) return true;
    return false;
}

void AutoplayBot::ChooseOnWinPanel(bool video) {
    // One choice per win panel, made when it first shows with a video on offer.
    const UIManager* ui = UIManager::Instance();
    platform::GameObject* panel = ui ? ui->controls().winPanel : nullptr;
    if (!panel || !panel->activeInHierarchy()) {
        winPanelSeen_ = nullptr;
        return;
    }
    if (winPanelSeen_ == panel) return;
    claim_ = false;
    if (!video) return;
    winPanelSeen_ = panel;
    claim_ = Chance(claimRate);
}

const platform::ads::ShowingAd* AutoplayBot::AdOnScreen() {
    if (!overlay_.Get()) overlay_ = world_.FindComponent<AdOverlay>();
    const platform::ads::ShowingAd* ad = overlay_.Get() ? overlay_->showing() : nullptr;
    if (!ad) adOnScreen_ = false;
    return ad;
}

void AutoplayBot::WatchAd(const platform::ads::ShowingAd& ad) {
    if (!adOnScreen_) {
        adOnScreen_ = true;
        const bool rewarded = ad.format == platform::ads::AdFormat::RewardedVideo ||
                              ad.format == platform::ads::AdFormat::RewardedInterstitial;
        closeEarly_ = rewarded && Chance(earlyCloseRate);
    }
    // What the player sees: the close button drawn, not what the SDK has decided meanwhile.
    platform::GameObject& close = overlay_->closeButton->gameObject();
    if (!close.activeInHierarchy()) return;
    if (closeEarly_) {
        // As soon as the close button shows: no reaction time, no reward.
        Tap(close.GetComponent<platform::RectTransform>()->ScreenRect().center());
        closeEarly_ = false;
        return;
    }
    // An ad that waits for its viewer once it has played (a window run) is closed like any button.
    if (ad.progress >= 1.0f) TapIfShown("AdCloseButton");
}

void AutoplayBot::SeeTrack(platform::GameObject& levelParent) {
    seen_.clear();
    seenLevel_ = &levelParent;
    // Switched-off pieces too: whether a piece counts is asked each frame.
    std::vector<platform::Collider*> colliders;
    levelParent.GetComponentsInChildren(colliders, true);
    for (platform::Collider* c : colliders) {
        const std::string& tag = c->gameObject().tag;
        Kind kind;
        if (tag == TagsManager::item) {
            kind = Kind::Item;
        } else if (tag == TagsManager::breakSeriesHurdle || tag == TagsManager::takeAwayHurdle ||
                   tag == TagsManager::destroyHurdle) {
            kind = Kind::Hurdle;
        } else if (tag == TagsManager::sellHurdle) {
            kind = Kind::SellHurdle;
        } else if (tag == TagsManager::bake) {
            kind = Kind::Bake;
        } else if (TagsManager::IsGateTag(tag)) {
            kind = Kind::Gate;
        } else {
            continue;
        }
        seen_.push_back({c, c->transform().position(), kind, c->transform().parent()});
    }
}

float AutoplayBot::ChooseLane() {
    PlayerController* pc = PlayerController::Instance();
    GameManager* gm = GameManager::Instance();
    if (!pc || !gm || !gm->levelParent) return 0.0f;
    const float z0 = pc->transform().position().z;
    const float reach = 6.0f + 4.0f * static_cast<float>(pc->seriesItems.size());
    // A second bake burns (or, for burgers, spoils) what was baked once: how much of the chain is baked?
    int baked = 0;
    for (auto& r : pc->seriesItems) {
        Item* it = r.Get();
        if (!it) continue;
        if (auto* f = dynamic_cast<FoodItem*>(it); f && f->Applied(Prep::BAKING)) ++baked;
    }
    const bool mostlyBaked = baked * 2 > static_cast<int>(pc->seriesItems.size());
    struct Thing {
        float x, z, value;
    };
    std::vector<Thing> things;
    if (seenLevel_.Get() != gm->levelParent) SeeTrack(*gm->levelParent);
    for (Seen& s : seen_) {
        const platform::Collider* c = s.collider.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        const Vector3& p = s.position;
        if (p.z < z0 - 1.0f || p.z > z0 + reach + 20.0f) continue;
        float v = 0.0f;
        switch (s.kind) {
            case Kind::Item:
                // Moved from where it lay: taken into the chain, fallen off it or held by a hurdle.
                if (c->transform().parent() != s.parent) continue;
                v = 3.0f;
                break;
            case Kind::Hurdle:
                v = -12.0f;
                break;
            case Kind::SellHurdle:
                v = -4.0f;
                break;
            case Kind::Bake:
            case Kind::Gate:
                v = s.kind == Kind::Bake ? (mostlyBaked ? -6.0f : 4.0f) : 4.0f;
                if (skill_ == BotSkill::Default) break;
                if (s.read < 0) s.read = Unit(skillRng_) < traits_.betterGateRate ? 1 : 0;
                if (s.read) v = GateWorth(c->gameObject().tag);
                break;
        }
        things.push_back({p.x, p.z - z0, v});
    }
    const float x0 = pc->transform().position().x;
    float best = x0, bestScore = -1e9f;
    for (float x = -3.0f; x <= 3.01f; x += 0.5f) {
        float s = -0.05f * std::fabs(x - x0);
        for (const Thing& t : things) {
            const float near = std::max(0.0f, 1.0f - std::fabs(t.x - x) / 2.2f);
            // The chain stretches `reach` ahead: everything within it meets some item soon.
            const float soon = t.z <= reach ? 1.0f : 1.0f / (1.0f + 0.04f * (t.z - reach));
            s += t.value * near * soon;
        }
        if (s > bestScore) {
            bestScore = s;
            best = x;
        }
    }
    return best;
}

float AutoplayBot::GateWorth(const std::string& tag) {
    PlayerController* pc = PlayerController::Instance();
    float gain = 0.0f;
    int items = 0;
    for (auto& r : pc->seriesItems)
        if (auto* f = dynamic_cast<FoodItem*>(r.Get())) {
            gain += GainFor(tag, *f);
            ++items;
        }
    // With nothing carried yet, the gate is worth what it does to the food still to be picked up.
    if (items == 0) return 2.0f;
    // Per item, scaled so that a gate worth its +5 outweighs a line of food, and a burn weighs as a hurdle.
    return std::clamp(1.6f * gain / static_cast<float>(items), -12.0f, 10.0f);
}

float AutoplayBot::SkilledLane() {
    GameManager* gm = GameManager::Instance();
    const bool newLevel = gm && laneLevel_.Get() != gm->levelParent;
    if (newLevel || world_.time.time - laneChosenAt_ >= traits_.reactionSeconds) {
        if (gm) laneLevel_ = gm->levelParent;
        laneChosenAt_ = world_.time.time;
        const float miss = static_cast<float>(2.0 * Unit(skillRng_) - 1.0) * traits_.steeringError;
        lane_ = std::clamp(ChooseLane() + miss, -3.4f, 3.4f);
    }
    return lane_;
}

void AutoplayBot::Steer() {
    PlayerController* pc = PlayerController::Instance();
    if (!pc) return;
    if (!fingerDown_) {
        finger_ = Vector2(540.0f, 1500.0f);
        world_.input.QueuePointer(platform::PointerAction::Down, finger_);
        fingerDown_ = true;
        return;
    }
    const float pending = pc->manualTranslate ? pc->manualTranslate->remainingDelta.x : 0.0f;
    const float lane = skill_ == BotSkill::Default ? ChooseLane() : SkilledLane();
    const float error = lane - (pc->transform().position().x + pending);
    // A person holds still once roughly in the lane; small corrections only make the chain wobble.
    if (std::fabs(error) < 0.35f) return;
    const float pixels = std::clamp(error * platform::kReferenceWidth / 8.0f, -40.0f, 40.0f);
    if (finger_.x + pixels < 40.0f || finger_.x + pixels > 1040.0f) {
        // Out of room: lift the finger and put it down again in the middle.
        world_.input.QueuePointer(platform::PointerAction::Up, finger_);
        fingerDown_ = false;
        return;
    }
    finger_.x += pixels;
    world_.input.QueuePointer(platform::PointerAction::Move, finger_);
}

}  // namespace snackline
