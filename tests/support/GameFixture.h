// A main-scene-like world for game tests: the shipped catalogue, the long-lived services with short
// silent clips named as the clip table names them, a game manager, the runner rig; the interface only
// when asked for. Helpers place items, gates and hurdles.
#pragma once

#include <memory>
#include <string>

#include "game/audio/AudioSystem.h"
#include "game/audio/SoundBank.h"
#include "game/content/InGameData.h"
#include "game/flow/GameManager.h"
#include "game/runner/PlayerController.h"
#include "game/save/DataManager.h"
#include "game/scenes/MainSceneUi.h"
#include "game/scenes/Services.h"
#include "game/templates/TemplateLibrary.h"
#include "game/ui/UIManager.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace testing_support {

inline platform::ClipRef NamedClip(const std::string& name) {
    return std::make_shared<platform::AudioClip>(name, std::vector<int16_t>(441));
}

struct GameFixture {
    TempDir dir;
    TestWorld tw;
    std::shared_ptr<const snackline::InGameData> catalogue;
    snackline::DataManager* data = nullptr;
    snackline::AudioSystem* audio = nullptr;
    snackline::GameManager* game = nullptr;
    snackline::PlayerController* runner = nullptr;
    snackline::UIManager* ui = nullptr;

    explicit GameFixture(snackline::ItemType food = snackline::ItemType::PIZZA) {
        using namespace snackline;
        tw.world.device.SetPersistentDataPath(dir.path);
        static const std::shared_ptr<const InGameData> shared =
            LoadContent(SNACKLINE_CONTENT_DIR, TemplateLibrary::Lookup()).catalogue;
        catalogue = shared;
        for (const char* name : {"Main", "Shop", "StackingActivity"})
            tw.world.RegisterScene(name, [](platform::World&) {});
        tw.world.BeginBuild();
        // The services as the start-up step builds them: kept across scene loads.
        tw.world.BuildPersistent([&](platform::World& w) {
            data = w.CreateObject("DataManager")->AddComponent<DataManager>();
            data->dataSO = catalogue;
            audio = AddAudioSystem(w);
            FillClips(*audio, [](const ClipSlot& slot, int v) { return NamedClip(slot.ClipName(v)); });
            w.CreateObject("VibrationSystem")->AddComponent<VibrationSystem>();
        });
        platform::GameObject* g = tw.world.CreateObject("GameManager");
        game = g->AddComponent<GameManager>();
        game->levelParent = tw.world.CreateObject("LevelParent");
        runner = TemplateLibrary::Instantiate(tw.world, "RunnerRig")->GetComponentInChildren<PlayerController>();
        runner->gameManager = platform::Ref<GameManager>(game);
        game->playerController = runner;
        tw.world.EndBuild();  // the data manager loads (a fresh record) here
        data->gameDta.currentOngoingItem = food;
    }

    // Builds a template (with a tag for gates) as a child of the level parent at (x, 0, z).
    platform::GameObject* Place(const std::string& templateName, float x, float z, const std::string& tag = "") {
        const snackline::TemplateInfo* info = snackline::TemplateLibrary::Find(templateName);
        snackline::TemplateParams p;
        p.tag = tag;
        tw.world.BeginBuild();
        platform::GameObject* go = info->build(tw.world, &game->levelParent->transform(), p);
        go->transform().SetLocalPosition({x, 0.0f, z});
        tw.world.EndBuild();
        return go;
    }
    // Adds the main scene's interface (HUD, money texts, coin counter) bound to the game manager; call it
    // before Begin(), so that the scene start sets it up.
    void BuildUi() {
        tw.world.BeginBuild();
        ui = snackline::BuildMainSceneUi(tw.world, game, tw.world.CreateObject("PlayerOverheadCanvas"),
                                         SNACKLINE_CONTENT_DIR);
        tw.world.EndBuild();
    }
    // Steps until the scene start has run (the layout spawned and the runner set up).
    // The shipped layout is cleared so that a test places exactly what it needs.
    void Begin() {
        tw.Step(2);
        for (platform::Transform* c : game->levelParent->transform().children()) tw.world.Destroy(&c->gameObject());
        tw.Step();
    }
    void Play() { game->OnGameStarted(); }
    int Cash() const { return runner->totalCashInHand; }
};

}  // namespace testing_support
