// Owner of the progress record for the whole run: a long-lived service, built once at start-up and kept
// across scene loads. Loads the save file once at creation (or starts a fresh record) and writes it whole at the save
// points, and when the app quits or goes to the background with a record that changed since the last save (coins of
// sold items, settings changed with their panel still open).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/content/InGameData.h"
#include "game/core/Singleton.h"
#include "game/save/GameData.h"

namespace snackline {

class DataManager : public StaticInstance<DataManager> {
public:
    static inline const char* kSaveName = "userData";

    // The content catalogue of the run: its one holder in the game; whatever needs it asks here.
    std::shared_ptr<const InGameData> dataSO;
    GameData gameDta;
    // The one way the coins change: amount (negative to spend) goes into the record, the total held
    // within [0, 2147483647], and the coins event records the new total.
    void ChangeCoins(int64_t amount);

    // Loads userData.save or makes the fresh record. A leftover userData.save.tmp of a cut-short save
    // is removed first. A file that exists but cannot be read is moved aside to userData.save.unreadable
    // (older copies shift to .unreadable.1 and .2) before the fresh record is used; a file with some
    // damaged fields (a level below 1 among them) is loaded with those fields reset and a copy of it
    // is kept aside the same way. Every repair is logged as an error line.
    void SetData();
    // The run's progress record, or null where no data manager lives (a bare test scene).
    static GameData* Record() {
        DataManager* dm = Instance();
        return dm ? &dm->gameDta : nullptr;
    }
    // Writes the record whole. A failure is logged and leaves the previous file as it was.
    void SaveData();
    // SaveData when the record differs from what the file was last known to hold.
    void SaveIfChanged();

protected:
    void Awake() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;

private:
    // Keeps the save file aside (copied or moved) and logs `problem` with where it went.
    void KeepAside(bool copy, const std::string& problem);

    GameData saved_;  // the record as the file holds it (or as a fresh record starts)
};

}  // namespace snackline
