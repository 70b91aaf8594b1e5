// GameManager: scene start, state changes, and the level advance with the food-type rotation.
#include "game/flow/GameManager.h"

#include <cmath>

#include "game/audio/AudioSystem.h"
#include "game/core/Helpers.h"
#include "game/runner/PlayerController.h"
#include "game/save/DataManager.h"
#include "game/ui/UIManager.h"

namespace snackline {

namespace {
// Runs one level of the main scene, from layout to saved record. Start lays out the recorded level
// while the state is IDLE, the start tap moves it to PLAY and GameOver moves it to OVER. Money and
// completion reports are passed on to the interface, with events and sound beside them. Leaving
// the level goes through AdvanceRecord, which picks the next food type and layout and saves them
// before the scene changes, so the next SetLevel works from the new choice.
const char* StateName(GameState s) {
    switch (s) {
        case GameState::IDLE:
            return "IDLE";
        case GameState::PLAY:
            return "PLAY";
        case GameState::OVER:
            return "OVER";
    }
    return "?";
}
}  // namespace

// IDLE is announced before the layout is spawned. The interface and the player are set up last,
// when food_ and layoutName_ already describe the level.
void GameManager::Start() {
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayMusic(audio->titleClip, true);
    world().log.Info("Application. " + world().device.persistentDataPath().string());
    SetState(GameState::IDLE);
    SetLevel();
    if (uiManager) uiManager->SetUI();
    if (playerController) playerController->SetPlayer();
}

void GameManager::SetState(GameState s) {
    currentGameState = s;
    world().events.Emit("state", {{"state", StateName(s)}});
}

void GameManager::SetLevel() {
    platform::Transform* under = levelParent ? &levelParent->transform() : nullptr;
    // The old layout goes before the checks below, so a missing catalogue leaves the parent empty
    // while food_ and layoutName_ keep their former values.
    if (under) Helpers::DestroyChildren(*under);
    DataManager* dm = DataManager::Instance();
    const InGameData* catalogue = dm ? dm->dataSO.get() : nullptr;
    if (!catalogue || catalogue->levelsData.empty()) {
        world().log.Error("No level can be spawned: the catalogue or the progress record is missing");
        return;
    }
    GameData& d = dm->gameDta;
    // A record written against another catalogue may name entries that are not there any more.
    int food = static_cast<int>(d.currentOngoingItem);
    if (food < 0 || food >= static_cast<int>(catalogue->levelsData.size()) ||
        catalogue->levelsData[food].allLevels.empty()) {
        world().log.Error("The saved food type " + std::to_string(food) + " has no layouts; playing food type 0");
        food = 0;
    }
    const Level& level = catalogue->levelsData[food];
    int index = d.levelindexToSpawn;
    // The index belongs to the recorded food type, so it may be too large after the fallback to
    // type 0: index 5 with 3 layouts becomes 0.
    if (index < 0 || index >= static_cast<int>(level.allLevels.size())) {
        world().log.Error("The saved layout index " + std::to_string(index) + " is outside the " +
                          std::to_string(level.allLevels.size()) + " layouts; spawning layout 0");
        index = 0;
    }
    // The fallback to food type 0 does not look whether that type has layouts; when it has none,
    // the method ends here with nothing spawned.
    if (level.allLevels.empty()) return;
    food_ = static_cast<ItemType>(food);
    layoutName_ = level.allLevels[index].name;
    world().Instantiate(level.allLevels[index].build, under);
}

// The level starts when the player sets off, not when it is laid out: a visit to the shop or the stacking
// game lays the same level out again, and that is not a second start.
void GameManager::OnGameStarted() {
    if (DataManager* dm = DataManager::Instance())
        world().events.Emit("level_start",
                            {{"level", dm->gameDta.level}, {"food", ItemTypeName(food_)}, {"layout", layoutName_}});
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayMusic(audio->gamePlayClip, true);
    // PLAY is set before the player's handler runs, so IsPlaying already answers true inside it.
    SetState(GameState::PLAY);
    if (playerController) playerController->OnGameStartedHandler();
}

void GameManager::GameOver() {
    SetState(GameState::OVER);
}

void GameManager::MoneyIncreased(int value) {
    if (uiManager) uiManager->OnMoneyIncreasedHandler(value);
}

void GameManager::MoneyDecreased(int value) {
    if (uiManager) uiManager->OnMoneyDecreasedHandler(value);
}

void GameManager::AddCoinsDuringLevel(int value) {
    if (!uiManager) return;
    uiManager->ItemSellInLevel();
    uiManager->OnMoneyIncreasedHandler(value);
}

void GameManager::LevelComplete() {
    completed_ = true;
    if (DataManager* dm = DataManager::Instance())
        world().events.Emit("level_complete", {{"level", dm->gameDta.level}, {"coins", dm->gameDta.currentLevelCoins}});
    if (uiManager) uiManager->StartSequence(uiManager->OnGameWinHandler());
    if (AudioSystem* audio = AudioSystem::Instance()) {
        audio->StopBackgroundMusic();
        audio->PlaySoundSingle(audio->winClip);
    }
}

void GameManager::AdvanceRecord() {
    DataManager* dm = DataManager::Instance();
    if (!dm) return;
    GameData& d = dm->gameDta;
    // Real-number remainder: with a period of 0 it is not a number and the food type never changes.
    const float remainder = std::fmod(static_cast<float>(d.level), static_cast<float>(newItemAfterEveryNLevels));
    if (remainder == 0.0f) {
        d.currentOngoingItem = d.nextItemToGo;
        const int next = static_cast<int>(d.nextItemToGo) + 1;
        d.nextItemToGo = next > 3 ? ItemType::PIZZA : static_cast<ItemType>(next);
    }
    d.level = Helpers::AddSaturated(d.level, 1);
    int layouts = 1;
    const int food = static_cast<int>(d.currentOngoingItem);
    const InGameData* catalogue = dm->dataSO.get();
    if (catalogue && food >= 0 && food < static_cast<int>(catalogue->levelsData.size()))
        layouts = static_cast<int>(catalogue->levelsData[food].allLevels.size());
    d.levelindexToSpawn = NextLayoutIndex(d.level, layouts);
    advanced_ = true;
    dm->SaveData();
}

// The first time through the rotation, level k of a food's run of levels plays the food's k-th layout:
// the catalogue lists them from the gentlest to the hardest, and a uniform draw from ten repeats one
// within a few levels. After that first time (and past the layouts there are) the draw picks as before.
int GameManager::NextLayoutIndex(int level, int layouts) {
    constexpr int kRotatedFoods = 4;  // PIZZA to BURGER: the rotation's round
    const int played = level - 1;     // levels before this one
    const int period = newItemAfterEveryNLevels;
    const int inRun = period > 0 ? played % period : played;
    const bool firstRound = period <= 0 || played / period < kRotatedFoods;
    if (firstRound && inRun < layouts) return inRun;
    return world().device.RandomRange(0, layouts);
}

void GameManager::OnApplicationQuit() {
    if (!completed_ && playerController && playerController->endCentered) {
        // Past the finish line the level's outcome is settled: serving and the climb only show the chain's
        // cash, which the climb would have written as the level's coins.
        if (DataManager* dm = DataManager::Instance())
            dm->gameDta.currentLevelCoins = playerController->totalCashInHand;
        completed_ = true;
    }
    if (completed_ && !advanced_) {
        if (uiManager) uiManager->PayUnpaidLevel();
        AdvanceRecord();
    }
    StaticInstance<GameManager>::OnApplicationQuit();
}

void GameManager::LoadNextLevel() {
    AdvanceRecord();
    world().LoadScene("Main");
}

void GameManager::LoadActivity() {
    AdvanceRecord();
    world().LoadScene("StackingActivity");
}

}  // namespace snackline
