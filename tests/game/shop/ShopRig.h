// A bare shop-like world for tile and swiper tests: a canvas, the progress record (data manager over a
// temporary directory), the audio and haptics services with a named click clip, and builders for a
// tile (button, picture, price strip with its text, three marks) and a small catalogue.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/audio/AudioSystem.h"
#include "game/content/InGameData.h"
#include "game/save/DataManager.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace testing_support {

// Stands up a small UI world that a test can drive through its public members. The constructor
// creates the services and the canvas inside one build bracket, then gives the data manager a
// fresh record. After that a test calls BuildTile, which opens a bracket of its own and relies on
// Element and Picture to place the parts under the canvas or a given parent. SmallCatalogue needs
// no rig: each call returns a new catalogue, so a test may change its copy without touching
// another's.
struct ShopRig {
    // Declared before the world, so it is destroyed after it: the directory outlives every object
    // that may still use its path.
    TempDir dir;
    TestWorld tw;
    platform::GameObject* canvas = nullptr;
    snackline::DataManager* data = nullptr;

    ShopRig() {
        // Set before the data manager is created, so the manager never meets another path.
        tw.world.device.SetPersistentDataPath(dir.path);
        tw.world.BeginBuild();
        data = tw.world.CreateObject("DataManager")->AddComponent<snackline::DataManager>();
        platform::GameObject* a = tw.world.CreateObject("AudioSystem");
        auto* audio = a->AddComponent<snackline::AudioSystem>();
        audio->uiSource = tw.world.CreateObject("uiSource", &a->transform())->AddComponent<platform::AudioSource>();
        // 441 zero samples make a silent clip; a test can tell it by its name.
        audio->buttonClick = std::make_shared<platform::AudioClip>("buttonClick", std::vector<int16_t>(441));
        tw.world.CreateObject("VibrationSystem")->AddComponent<snackline::VibrationSystem>();
        canvas = tw.world.CreateObject("Canvas");
        canvas->AddComponent<platform::Canvas>();
        canvas->AddComponent<platform::RectTransform>()->Stretch();
        tw.world.EndBuild();
        // Assigned once the bracket is closed, so this record replaces whatever the manager holds
        // by then.
        data->gameDta = snackline::GameData::Fresh(3, 3);
    }

    platform::GameObject* Element(const std::string& name, platform::GameObject* parent, float cx, float cy, float w,
                                  float h) {
        // A null parent means the canvas, so the canvas must exist before the first call.
        platform::GameObject* go = tw.world.CreateObject(name, &(parent ? parent : canvas)->transform());
        go->AddComponent<platform::RectTransform>()->Place(cx, cy, w, h);
        return go;
    }
    platform::Image* Picture(const std::string& name, platform::GameObject* parent) {
        // Centre (100, 100) and size 200x200 cover a 200x200 parent exactly; a parent of another
        // size would not be matched.
        platform::GameObject* go = Element(name, parent, 100, 100, 200, 200);
        auto* image = go->AddComponent<platform::Image>();
        // The picture lies over the whole tile, so it must not take the pointer hits meant for the
        // button beneath.
        image->raycastTarget = false;
        return image;
    }

    // A 200x200 tile centred at (cx, cy) under parent, built as the shop scene authors one.
    template <class Tile>
    Tile* BuildTile(const std::string& name, float cx = 540, float cy = 960, platform::GameObject* parent = nullptr) {
        // The bracket stays open until every reference below is filled in. Tile can be any
        // component that has these six fields.
        tw.world.BeginBuild();
        platform::GameObject* go = Element(name, parent, cx, cy, 200, 200);
        go->AddComponent<platform::Image>();
        go->AddComponent<platform::Button>();
        Tile* tile = go->AddComponent<Tile>();
        tile->render = Picture("Render", go);
        // Centred at 180 and 40 high, the strip spans 160 to 200, one edge of the tile.
        platform::GameObject* priceBar = Element("PriceBar", go, 100, 180, 200, 40);
        tile->priceBar = priceBar;
        tile->unlockPriceText =
            tw.world.CreateObject("PriceText", &priceBar->transform())->AddComponent<platform::Text>();
        tile->selectedIndicator = Picture("Selected", go);
        tile->equipedIndicator = Picture("Equiped", go);
        tile->lockedIndicator = Picture("Locked", go);
        tw.world.EndBuild();
        return tile;
    }
};

// Pizza variations cost 0, 120 and 0; every other food has 0 and 50. Hands need 0, 5 and 3 videos,
// pans 0, 2 and 1.
inline std::shared_ptr<snackline::InGameData> SmallCatalogue() {
    auto c = std::make_shared<snackline::InGameData>();
    // One item for each type in order, so an item's index in the list equals its type value.
    for (int type = 0; type < snackline::kItemTypeCount; ++type) {
        snackline::InGameItem item;
        item.itemType = static_cast<snackline::ItemType>(type);
        const std::vector<int> prices = type == 0 ? std::vector<int>{0, 120, 0} : std::vector<int>{0, 50};
        for (int price : prices) {
            snackline::Variation v;
            v.unlockPrice = price;
            // The size is read before the push, so numbering starts at 0: the third variation of
            // type 0 is "food0_2", its model "food0_2_model".
            const std::string name = "food" + std::to_string(type) + "_" + std::to_string(item.variations.size());
            v.shopRender.name = name;
            v.shopModel.name = name + "_model";
            item.variations.push_back(v);
        }
        c->InGameItems.push_back(item);
    }
    // Hands and pans share one struct, so one builder fills both lists. The index is again the
    // size before the push: "hand1" needs 5 videos.
    auto gear = [](std::vector<snackline::InGameHand>& list, const std::string& kind,
                   std::initializer_list<int> videos) {
        for (int n : videos) {
            snackline::InGameHand h;
            h.unlockingVideos = n;
            h.shopRender.name = kind + std::to_string(list.size());
            h.shopModel.name = kind + std::to_string(list.size()) + "_model";
            list.push_back(h);
        }
    };
    gear(c->inGameHands, "hand", {0, 5, 3});
    gear(c->inGamePans, "pan", {0, 2, 1});
    return c;
}

}  // namespace testing_support
