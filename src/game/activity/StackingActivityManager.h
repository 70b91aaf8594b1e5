// The pizza-stacking mini-game of the "StackingActivity" scene: a pizza hangs from the swinging top
// plate, each swipe drops it onto the stack below (a 2D rigid body, so an off-centre one slides or
// topples), and a new one hangs 0.3 s later. The game ends when the stack reaches its target or a
// pizza touches the floor; the result panel pays 2 coins per dropped pizza, multiplied by the needle
// for a rewarded video as on the win panel, the record is saved with the payout, and the scene returns
// to "Main". The activity does not advance the level.
#pragma once

#include <vector>

#include "game/activity/StackingControls.h"
#include "game/core/BackPolicy.h"
#include "game/core/Singleton.h"
#include "platform/Render.h"
#include "platform/Sequence.h"
#include "platform/TweenAnimation.h"
#include "platform/UI.h"

namespace snackline {

class StackingActivityManager : public StaticInstance<StackingActivityManager> {
public:
    platform::Template itemToSpawn;                   // the pizza template
    platform::Transform* instantiatingPos = nullptr;  // not used
    int maxItemsOfStack = 10;
    float plateMin = 0.0f, plateMax = 0.0f, moveTime = 0.0f;  // only plateMin is read

    platform::Ref<platform::GameObject> itemSpawned;              // the pizza hanging now
    std::vector<platform::Ref<platform::GameObject>> stackItems;  // every dropped pizza, in drop order
    bool isFalling = false;                                       // a dropped pizza waits for its successor
    float xLocationTOMoveTo = 0.0f;                               // set at start, not used
    bool isGameFinished = false;                                  // swipes are ignored
    bool gameFinished = false;                                    // the finishing step has run
    int multiplier = 2;                                           // the needle's multiplier

    // Takes the pieces the layout built, once, before the scene's first frame. Throws std::logic_error
    // naming every one that is missing.
    void TakeControls(StackingControls controls);
    const StackingControls& controls() const { return controls_; }

    // Bound to the swipe gesture: drops the hanging pizza (ignored while one falls or after the end).
    void OnSwiped();
    // Ends the game once: headline, count, and the result panel 3 s later.
    void FinishGame();
    // The needle moved: multiplier from its angle, claim text = base coins × multiplier.
    void UpdateClaimCoins();
    // What a watched video pays now: the base coins times the multiplier (held at the largest count).
    int ClaimCoins() const;
    void OnGetClickedHandler();
    void OnClaim5XHandler();
    void OnWatchVideoYesClickedHandler();
    void OnWatchVideoNoClickedHandler();
    // The leave question: YES leaves for "Main" without pay; NO goes on with the game. The game stands
    // still while it is asked.
    void AskLeave();
    // The HUD's HOME: while the stack is being built it asks the leave question.
    void OnHomeButonClickedHandler();
    void OnLeaveYesClickedHandler();
    void OnLeaveNoClickedHandler();
    // Back (Escape, the phone's back gesture), as the back policy says for Screen().
    BackScreen Screen() const;
    bool OnBackRequested() override;

    void Start() override;

protected:
    void OnDestroy() override;

private:
    StackingControls controls_;
    void SpawnNewPizza();
    platform::Sequence NewPizzaSpawnSequence();
    platform::Sequence OnGameWinHandler();
    platform::Sequence CoinsSequence(int coins);
    void RewardNADialogue();
    void SetCountText(platform::Text& text) const;
    // The result's buttons answer taps exactly while they are on screen.
    void SetResultButtons(bool tappable);
};

}  // namespace snackline
