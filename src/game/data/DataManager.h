// Owner of the progress record for the whole run. Created with the first scene that holds one, kept
// across scene loads; a later duplicate removes itself and the first keeps its record. Loads the save
// file once at creation (or starts a fresh record) and writes it whole at the save points.
#pragma once

#include <memory>

#include "game/core/Singleton.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"

namespace snackline {

class DataManager : public Singleton<DataManager> {
public:
    static inline const char* kSaveName = "userData";

    std::shared_ptr<const InGameData> dataSO;
    GameData gameDta;

    // Loads userData.save or makes the fresh record. A file that exists but cannot be read is moved
    // aside to userData.save.unreadable (so the player's bytes are kept) before the fresh record is used.
    void SetData();
    // Writes the record whole. A failure is logged and leaves the previous file as it was.
    void SaveData();

protected:
    void Awake() override;
};

}  // namespace snackline
