// The life of one level in the main scene: its state, spawning the layout of the current food type,
// starting and ending the run, and advancing the progress record to the next level (with the
// food-type rotation), saving it and loading the next scene. The flow sits on top of the other game
// folders and drives them; the runner and the interface report back through RunListener and LevelFlow
// and never include this.
#pragma once

#include <string>

#include "game/core/GameTypes.h"
#include "game/core/Singleton.h"
#include "game/runner/RunListener.h"
#include "game/ui/LevelFlow.h"
#include "platform/Ref.h"

namespace snackline {

class PlayerController;
class UIManager;

class GameManager : public StaticInstance<GameManager>, public RunListener, public LevelFlow {
public:
    GameState currentGameState = GameState::IDLE;
    int giveRewardAfterEveryNLevels = 2;
    int newItemAfterEveryNLevels = 10;
    // Other objects of the scene, each of which may go first.
    platform::Ref<PlayerController> playerController;
    platform::Ref<UIManager> uiManager;
    platform::Ref<platform::GameObject> levelParent;  // the layout is spawned under it

    // Clears the level parent and spawns the current food type's layout.
    void SetLevel();
    // The start tap: game-play music, PLAY, steering on.
    void OnGameStarted() override;
    // What the runner reports (RunListener).
    bool IsPlaying() const override { return currentGameState == GameState::PLAY; }
    void GameOver() override;
    void MoneyIncreased(int value) override;
    void MoneyDecreased(int value) override;
    void AddCoinsDuringLevel(int value) override;
    void LevelComplete() override;
    // Advance the record (rotation, level, next layout), save, and load "Main" / "StackingActivity".
    void LoadNextLevel() override;
    void LoadActivity() override;
    int levelsPerFoodType() const override { return newItemAfterEveryNLevels; }

    // The layout spawned by the last SetLevel (after any fallback), for events and tools.
    const std::string& currentLayoutName() const { return layoutName_; }
    // The food type actually in play (the record's, or PIZZA when the catalogue lacks it).
    ItemType currentFood() const override { return food_; }

protected:
    void Start() override;
    // Quitting after the finish line or after the level was completed, before the record moved on: what the
    // level earned (the chain's cash, until the climb has written it) is
    // kept as its COLLECT would keep it (paid once) and the record advances, so the next launch goes on
    // at the next level instead of playing this one again for nothing.
    void OnApplicationQuit() override;

private:
    void SetState(GameState s);
    void AdvanceRecord();
    // The layout the record's new level spawns: in the catalogue's order the first time round.
    int NextLayoutIndex(int level, int layouts);
    bool completed_ = false;  // LevelComplete ran: the level's coins are written
    bool advanced_ = false;   // the record moved on to the next level
    std::string layoutName_;
    ItemType food_ = ItemType::PIZZA;
};

}  // namespace snackline
