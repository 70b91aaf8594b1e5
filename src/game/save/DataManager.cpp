// DataManager: load at creation, save at the save points and, for unsaved settings, on quit.
#include "game/save/DataManager.h"

#include "game/core/Helpers.h"
#include "game/save/GameSaver.h"

namespace snackline {

// Holds the live record beside saved_, a copy of what was last loaded, created or written, and
// compares the two to decide whether a save is due. SetData fills both, and a successful SaveData
// brings them level again. The quit and pause hooks save only from the registered instance, so a
// second one does not write its own record over the file. The catalogue has to be set before
// waking, because SetData sizes the hand and pan lists from it.
void DataManager::Awake() {
    StaticInstance<DataManager>::Awake();
    SetData();
}

void DataManager::OnApplicationQuit() {
    if (Instance() == this) SaveIfChanged();
    StaticInstance<DataManager>::OnApplicationQuit();
}

void DataManager::OnApplicationPause(bool paused) {
    if (paused && Instance() == this) SaveIfChanged();
}

void DataManager::SaveIfChanged() {
    if (gameDta != saved_) SaveData();
}

void DataManager::KeepAside(bool copy, const std::string& problem) {
    const AsideResult aside = GameSaver::KeepAside(world().device.persistentDataPath(), kSaveName, copy);
    if (!aside.dropped.empty())
        world().log.Info("The oldest kept save file " + aside.dropped + " was removed to make room for a newer one");
    const std::string action = copy ? "the rest of the record is used" : "a new record was started";
    if (aside.ok)
        world().log.Error(problem + "; the file as it was is kept as " + aside.keptAs + " and " + action);
    else
        world().log.Error(problem + "; the file could not be kept aside (" + aside.error + ") and " + action);
}

void DataManager::SetData() {
    const auto dir = world().device.persistentDataPath();
    std::string tempError;
    if (GameSaver::RemoveLeftoverTemp(dir, kSaveName, tempError))
        world().log.Info(
            "Removed userData.save.tmp, left by a save that did not finish; userData.save still "
            "holds the save before it");
    else if (!tempError.empty())
        world().log.Error("A save that did not finish left a file behind: " + tempError);

    // Three outcomes: a loaded record returns early, an unreadable file is moved aside before a
    // fresh record starts, and any other status starts fresh with nothing to keep.
    auto loaded = GameSaver::Load<GameData>(dir, kSaveName);
    if (loaded.status == LoadStatus::Ok) {
        gameDta = std::move(*loaded.record);
        for (const std::string& field : loaded.fieldErrors)
            world().log.Error("The save file's field " + field + "; it takes its new-player value");
        if (!loaded.fieldErrors.empty()) KeepAside(/*copy=*/true, "The save file has damaged fields");
        // A catalogue that grew since the file was written: give the new hands and pans their entries,
        // so nothing reads past the end of these lists. Nothing else of the record changes.
        if (dataSO) {
            while (gameDta.handsData.size() < dataSO->inGameHands.size()) gameDta.handsData.push_back({});
            while (gameDta.pansData.size() < dataSO->inGamePans.size()) gameDta.pansData.push_back({});
        }
        // Taken after the repairs and the added entries, so these alone do not count as a change
        // and cause no write.
        saved_ = gameDta;
        return;
    }
    if (loaded.status == LoadStatus::Unreadable)
        KeepAside(/*copy=*/false, "The save file could not be read (" + loaded.error + ")");
    const int pans = dataSO ? static_cast<int>(dataSO->inGamePans.size()) : 0;
    const int hands = dataSO ? static_cast<int>(dataSO->inGameHands.size()) : 0;
    gameDta = GameData::Fresh(pans, hands);
    saved_ = gameDta;
}

void DataManager::SaveData() {
    const SaveResult r = GameSaver::Save(world().device.persistentDataPath(), kSaveName, gameDta);
    // saved_ follows only a successful write. After a failure the record still differs from it, so
    // the next SaveIfChanged tries again.
    if (r.ok) {
        saved_ = gameDta;
        world().device.PersistentDataWritten();
    } else {
        world().log.Error("Saving the progress failed: " + r.error);
    }
    world().events.Emit("save", {{"ok", r.ok}});
}

void DataManager::ChangeCoins(int64_t amount) {
    gameDta.coins = Helpers::AddSaturated(gameDta.coins, amount);
    world().events.Emit("coins", {{"coins", gameDta.coins}});
}

}  // namespace snackline
