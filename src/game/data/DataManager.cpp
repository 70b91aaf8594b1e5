// DataManager: load at creation, save at the save points.
#include "game/data/DataManager.h"

#include "game/data/GameSaver.h"

namespace snackline {

void DataManager::Awake() {
    Singleton<DataManager>::Awake();
    if (isDuplicate()) return;
    world().DontDestroyOnLoad(&gameObject());
    SetData();
}

void DataManager::SetData() {
    const auto dir = world().device.persistentDataPath();
    auto loaded = GameSaver::Load<GameData>(dir, kSaveName);
    if (loaded.status == LoadStatus::Ok) {
        gameDta = std::move(*loaded.record);
        // A catalogue that grew since the file was written: give the new hands and pans their entries,
        // so nothing reads past the end of these lists. Nothing else of the record changes.
        if (dataSO) {
            while (gameDta.handsData.size() < dataSO->inGameHands.size()) gameDta.handsData.push_back({});
            while (gameDta.pansData.size() < dataSO->inGamePans.size()) gameDta.pansData.push_back({});
        }
        return;
    }
    if (loaded.status == LoadStatus::Unreadable) {
        std::string error;
        if (GameSaver::MoveAside(dir, kSaveName, &error))
            world().log.Error("The save file could not be read (" + loaded.error +
                              "); it was kept as userData.save.unreadable and a new record was started");
        else
            world().log.Error("The save file could not be read (" + loaded.error + ") nor moved aside (" + error +
                              "); a new record was started");
    }
    const int pans = dataSO ? static_cast<int>(dataSO->inGamePans.size()) : 0;
    const int hands = dataSO ? static_cast<int>(dataSO->inGameHands.size()) : 0;
    gameDta = GameData::Fresh(pans, hands);
}

void DataManager::SaveData() {
    const SaveResult r = GameSaver::Save(world().device.persistentDataPath(), kSaveName, gameDta);
    if (!r.ok) world().log.Error("Saving the progress failed: " + r.error);
    world().events.Emit("save", {{"ok", r.ok}});
}

}  // namespace snackline
