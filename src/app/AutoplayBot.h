// A bot that plays as a person would, through the same input path as a finger: it taps the buttons
// of whatever panel is showing at their screen positions and drags to steer toward items and good
// gates and away from hurdles. It watches ads as a person might: on the win panel it claims with a video
// now and then (when one is offered), takes every hand or pan offer, waits through interstitials and
// sometimes closes a rewarded video as soon as it can (and so earns nothing). Its choices come from its
// own generator, seeded from the run's seed. It stops after the given number of completed levels and
// prints one line per level. A skill (novice, casual, expert) makes it a slower, less steady or less
// knowing player, so that a layout's difficulty can be bracketed; without one it plays as it always has.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/ShopBot.h"
#include "app/StackingBot.h"
#include "platform/World.h"
#include "platform/ads/SimulatedMediationSdk.h"

namespace snackline {

class AdOverlay;

// How well the bot plays the track. Default is the bot as it has always played (no delay, no error, no
// reading of gates).
enum class BotSkill { Default, Novice, Casual, Expert };
// The skill named on the command line ("novice", "casual", "expert"); nullopt for any other name.
std::optional<BotSkill> BotSkillNamed(const std::string& name);

struct BotSkillTraits {
    double reactionSeconds = 0.0;  // how long the bot holds a steering choice before looking again
    float steeringError = 0.0f;    // the widest miss of the lane it aims for, in track units
    double betterGateRate = 0.0;   // how often it reads a gate for what it does to its chain
};
BotSkillTraits TraitsOf(BotSkill skill);

class AutoplayBot {
public:
    AutoplayBot(platform::World& world, int levels, std::FILE* out = stdout);
    // Looks at the world and queues this frame's input.
    void BeforeFrame();
    bool done() const { return completed_ >= levels_; }
    int completed() const { return completed_; }
    // No level completed for ten minutes of game time: something keeps the bot from going on.
    bool stuck() const;
    int ExitCode() const { return done() ? 0 : 1; }

    // How often, when a video is offered on the win panel, the bot claims with it rather than collecting.
    double claimRate = 0.6;
    // How often the bot closes a rewarded ad as soon as its close button shows.
    double earlyCloseRate = 0.15;

    // Plays the track with that skill from now on.
    void SetSkill(BotSkill skill);

private:
    // The centre of the named button when it is shown and takes taps.
    std::optional<platform::Vector2> ShownAt(const char* name);
    bool TapIfShown(const char* name);
    // A question that back asked (a player's slip of the key) is answered NO: the bot stays.
    bool AnswerLeaveQuestions();
    // The full-screen ad the overlay shows, or null.
    const platform::ads::ShowingAd* AdOnScreen();
    void WatchAd(const platform::ads::ShowingAd& ad);
    void ChooseOnWinPanel(bool video);
    bool Chance(double probability);
    void Tap(const platform::Vector2& p);
    void Steer();
    float ChooseLane();
    // The lane the skilled bot aims for: chosen at most once a reaction time, missed by up to its error.
    float SkilledLane();
    // What a gate would do to the chain, read as a player who knows the food would read it.
    float GateWorth(const std::string& tag);
    void WatchProgress();

    platform::World& world_;
    int levels_;
    std::FILE* out_;
    int completed_ = 0;
    int lastLevel_ = -1;
    double lastProgressAt_ = 0.0;
    std::string lastFood_, lastLayout_;
    int lastCash_ = 0;
    bool fingerDown_ = false;
    platform::Vector2 finger_{540.0f, 1500.0f};
    bool releaseNext_ = false;
    int pausedFrames_ = 0;  // frames the bot has looked at the pause panel
    platform::Vector2 releaseAt_{0.0f};
    double nextActionAt_ = 0.0;
    std::string panel_;
    double panelSince_ = 0.0;
    std::mt19937_64 rng_;
    platform::Ref<AdOverlay> overlay_;
    bool adOnScreen_ = false;
    bool closeEarly_ = false;             // the ad on screen is to be closed as soon as it can be
    const void* winPanelSeen_ = nullptr;  // the win panel the claim choice was made for
    bool claim_ = false;
    // What the bot looks at on the track, read once when a level is first played: nothing on the track
    // moves, so a piece's place and worth stay as read. Pieces that go (destroyed, switched off) are seen
    // through their handles; items that leave their place (into the chain, off it, into a hand) drop out.
    enum class Kind { Item, Hurdle, SellHurdle, Bake, Gate };
    struct Seen {
        platform::Ref<platform::Collider> collider;
        platform::Vector3 position;
        Kind kind;
        const platform::Transform* parent;  // where an item lay on the track
        int8_t read = -1;                   // skilled bot: whether it reads this gate (-1: not decided yet)
    };
    void SeeTrack(platform::GameObject& levelParent);
    std::vector<Seen> seen_;
    platform::Ref<platform::GameObject> seenLevel_;
    StackingBot stacking_;
    ShopBot shop_;
    BotSkill skill_ = BotSkill::Default;
    BotSkillTraits traits_;
    std::mt19937_64 skillRng_;  // the skill's own draws: the default bot's choices stay as they were
    double laneChosenAt_ = -1e9;
    float lane_ = 0.0f;
    platform::Ref<platform::GameObject> laneLevel_;
};

}  // namespace snackline
