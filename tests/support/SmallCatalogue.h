// A catalogue of the smallest shape the level flow and the data manager accept: every food type with a
// few layouts, each an empty object named after its food type and index ("food3-layout2"), so that a
// test can tell which one was spawned; three hands and two pans without templates.
#pragma once

#include <memory>
#include <string>

#include "game/content/InGameData.h"

namespace testing_support {

inline std::shared_ptr<snackline::InGameData> SmallCatalogue(int layoutsPerFood = 3) {
    using namespace snackline;
    auto cat = std::make_shared<InGameData>();
    for (int t = 0; t < kItemTypeCount; ++t) {
        Level level;
        level.levelType = static_cast<ItemType>(t);
        for (int k = 0; k < layoutsPerFood; ++k)
            level.allLevels.push_back(
                {"layout" + std::to_string(k), [t, k](platform::World& w, platform::Transform* p) {
                     return w.CreateObject("food" + std::to_string(t) + "-layout" + std::to_string(k), p);
                 }});
        cat->levelsData.push_back(level);
        cat->InGameItems.push_back(InGameItem{static_cast<ItemType>(t), {}, {}});
    }
    cat->inGameHands.resize(3);
    cat->inGamePans.resize(2);
    return cat;
}

}  // namespace testing_support
