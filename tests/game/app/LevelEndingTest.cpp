// The end of every shipped level with the longest chain its layout allows: the chain is through the last
// gates and hurdles before its front reaches the finish and steering stops, and from there to the win
// panel takes at most ten seconds (also with a 30-item chain).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "game/core/TagsManager.h"
#include "game/flow/GameManager.h"
#include "game/runner/Item.h"
#include "game/runner/MyManualTranslate.h"
#include "game/runner/PlayerController.h"
#include "game/save/GameData.h"
#include "game/save/GameSaver.h"
#include "game/scenes/GameContext.h"
#include "game/templates/TemplateLibrary.h"
#include "game/ui/UIManager.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace snackline;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// The items a layout places; the longest chain a player can build there holds them all.
std::vector<const LayoutEntry*> PlacedItems(const LevelLayout& layout) {
    std::vector<const LayoutEntry*> items;
    for (const LayoutEntry& e : layout.entries)
        if (const TemplateInfo* info = TemplateLibrary::Find(e.templateName); info && info->kind == TemplateKind::Item)
            items.push_back(&e);
    return items;
}

struct EndingRun {
    TempDir dir;
    TestWorld tw;
    std::unique_ptr<GameContext> context;
    int chain = 0;
    std::string lastRow;  // what the chain runs through: the last gate or hurdle of the layout
    bool lastRowIsGate = false;
    int64_t endFrame = -1;
    double endAt = -1, winAt = -1;
    int64_t lastPassFrame = -1;
    int passes = 0;  // gate and hurdle events

    // Plays layout `index` of its food type. At the start every item of the layout joins the chain
    // (or, with chainSize, that many items of its kind), the other gates and hurdles leave the track so
    // that the whole chain reaches the last one, and the runner steers into that one's lane. The bot
    // taps through the panels.
    void Play(const LevelLayout& layout, int index, int chainSize = -1) {
        tw.world.device.Seed(1);
        tw.world.device.SetPersistentDataPath(dir.path);
        context = MakeGameContext(SNACKLINE_CONTENT_DIR, tw.world.log);
        ASSERT_TRUE(context);
        // The level end is timed here, not the interstitial that may precede the win panel.
        context->adsSimulation.interstitial.fillRate = 0.0;
        GameData d = GameData::Fresh(static_cast<int>(context->catalogue->inGamePans.size()),
                                     static_cast<int>(context->catalogue->inGameHands.size()));
        d.currentOngoingItem = layout.food;
        d.levelindexToSpawn = index;
        ASSERT_TRUE(GameSaver::Save(dir.path, "userData", d).ok);
        RegisterScenes(tw.world, *context);
        std::FILE* sink = std::fopen("/dev/null", "w");
        AutoplayBot bot(tw.world, 1, sink);
        tw.world.LoadSceneImmediately(0);
        bool prepared = false;
        for (int64_t f = 0; f < 200000 && winAt < 0; ++f) {
            GameManager* gm = GameManager::Instance();
            if (!gm || gm->currentGameState == GameState::IDLE) bot.BeforeFrame();
            if (gm && gm->currentGameState == GameState::PLAY && !prepared) {
                Prepare(*gm, layout, chainSize);
                prepared = true;
            }
            tw.world.Step(tw.dt);
            PlayerController* pc = PlayerController::Instance();
            if (pc && pc->endCentered && endFrame < 0) {
                endFrame = static_cast<int64_t>(tw.world.time.frameCount);
                endAt = tw.world.time.time;
            }
            UIManager* ui = UIManager::Instance();
            if (ui && ui->controls().winPanel && ui->controls().winPanel->activeSelf()) winAt = tw.world.time.time;
        }
        std::fclose(sink);
        for (const std::string& line : tw.world.events.lines()) {
            auto j = nlohmann::json::parse(line);
            if (j["type"] == "gate" || j["type"] == "hurdle") {
                ++passes;
                lastPassFrame = std::max(lastPassFrame, j["frame"].get<int64_t>());
            }
        }
    }

    void Prepare(GameManager& gm, const LevelLayout& layout, int chainSize) {
        PlayerController* pc = gm.playerController.Get();
        platform::Transform* level = gm.levelParent->transform().children().front();
        // Gates and hurdles by the tag of their trigger; the last row is where the free stretch begins.
        struct Obstacle {
            platform::GameObject* root;
            float x, z;
            bool gate;
        };
        std::vector<Obstacle> obstacles;
        std::vector<Item*> items;
        for (platform::Transform* child : level->children()) {
            platform::GameObject& root = child->gameObject();
            std::vector<platform::Collider*> colliders;
            root.GetComponentsInChildren(colliders);
            for (platform::Collider* c : colliders) {
                const std::string& tag = c->gameObject().tag;
                const bool gate = TagsManager::IsGateTag(tag);
                if (gate || tag == TagsManager::breakSeriesHurdle || tag == TagsManager::takeAwayHurdle ||
                    tag == TagsManager::destroyHurdle || tag == TagsManager::sellHurdle) {
                    obstacles.push_back({&root, child->position().x, child->position().z, gate});
                    break;
                }
            }
            if (Item* item = root.GetComponent<Item>()) items.push_back(item);
        }
        float lastZ = -1e9f;
        for (const Obstacle& o : obstacles) lastZ = std::max(lastZ, o.z);
        const Obstacle* target = nullptr;
        for (const Obstacle& o : obstacles)
            if (o.z == lastZ && (!target || (o.gate && !target->gate))) target = &o;
        for (const Obstacle& o : obstacles)
            if (&o != target) tw.world.Destroy(o.root);
        if (target) {
            lastRow = target->root->name;
            lastRowIsGate = target->gate;
        }
        std::sort(items.begin(), items.end(),
                  [](Item* a, Item* b) { return a->transform().position().z < b->transform().position().z; });
        while (chainSize >= 0 && static_cast<int>(items.size()) < chainSize) {
            platform::GameObject* go =
                tw.world.Instantiate(TemplateLibrary::Get(PlacedItems(layout).front()->templateName), level);
            items.push_back(go->GetComponent<Item>());
        }
        while (chainSize >= 0 && static_cast<int>(items.size()) > chainSize) {
            tw.world.Destroy(&items.back()->gameObject());
            items.pop_back();
        }
        for (Item* item : items) {
            item->SetItem();  // new items have not started yet
            pc->MakeChild(item);
        }
        chain = pc->chainCount();
        if (target && pc->manualTranslate) pc->manualTranslate->TranslateWorld({target->x, 0.0f, 0.0f});
    }
};

TEST(LevelEnding, EveryLayoutLetsItsLongestChainThroughTheLastGateWhileSteeringAndEndsWithinTenSeconds) {
    const auto catalogue = LoadContent(SNACKLINE_CONTENT_DIR, TemplateLibrary::Lookup()).catalogue;
    ASSERT_TRUE(catalogue);
    for (size_t f = 0; f < catalogue->levelsData.size(); ++f)
        for (size_t k = 0; k < catalogue->levelsData[f].layouts.size(); ++k) {
            const LevelLayout& layout = *catalogue->levelsData[f].layouts[k];
            SCOPED_TRACE(layout.name);
            {
                EndingRun run;
                run.Play(layout, static_cast<int>(k));
                ASSERT_GE(run.endFrame, 0) << "the chain never reached the finish";
                ASSERT_GE(run.winAt, 0.0) << "the win panel never showed";
                EXPECT_EQ(run.chain, static_cast<int>(PlacedItems(layout).size()));
                if (run.lastRowIsGate) {
                    EXPECT_GE(run.passes, run.chain) << "every item goes through " << run.lastRow;
                }
                EXPECT_LT(run.lastPassFrame, run.endFrame) << run.lastRow << " was passed after steering stopped";
                EXPECT_LE(run.winAt - run.endAt, 10.0);
            }
            EndingRun thirty;
            thirty.Play(layout, static_cast<int>(k), 30);
            ASSERT_EQ(thirty.chain, 30);
            EXPECT_LE(thirty.winAt - thirty.endAt, 10.0) << "with a 30-item chain";
        }
}

}  // namespace
