// A main-scene-like world for game tests: the shipped catalogue, the long-lived services with short
// named clips, a game manager, the runner rig; no interface. Helpers place items, gates and hurdles.
#pragma once

#include <memory>
#include <string>

#include "game/audio/AudioSystem.h"
#include "game/core/GameManager.h"
#include "game/data/DataManager.h"
#include "game/data/InGameData.h"
#include "game/runner/PlayerController.h"
#include "game/scenes/RunnerRig.h"
#include "game/templates/TemplateLibrary.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace testing_support {

inline platform::ClipRef NamedClip(const std::string& name) {
    auto c = std::make_shared<platform::AudioClip>();
    c->name = name;
    c->samples.assign(441, 0);
    return c;
}

struct GameFixture {
    TempDir dir;
    TestWorld tw;
    std::shared_ptr<const snackline::InGameData> catalogue;
    snackline::DataManager* data = nullptr;
    snackline::AudioSystem* audio = nullptr;
    snackline::GameManager* game = nullptr;
    snackline::PlayerController* runner = nullptr;

    explicit GameFixture(snackline::ItemType food = snackline::ItemType::PIZZA) {
        using namespace snackline;
        tw.world.device.SetPersistentDataPath(dir.path);
        static const std::shared_ptr<const InGameData> shared = LoadContent(SNACKLINE_CONTENT_DIR).catalogue;
        catalogue = shared;
        for (const char* name : {"Main", "Shop", "StackingActivity"})
            tw.world.RegisterScene(name, [](platform::World&) {});
        tw.world.BeginBuild();
        data = tw.world.CreateObject("DataManager")->AddComponent<DataManager>();
        data->dataSO = catalogue;
        platform::GameObject* a = tw.world.CreateObject("AudioSystem");
        audio = a->AddComponent<AudioSystem>();
        auto source = [&](const char* n) {
            return tw.world.CreateObject(n, &a->transform())->AddComponent<platform::AudioSource>();
        };
        audio->musicSource = source("musicSource");
        audio->sfxSource = source("sfxSource");
        audio->voSource = source("voSource");
        audio->soundSource = source("soundSource");
        audio->uiSource = source("uiSource");
        for (auto [field, name] : std::initializer_list<std::pair<platform::ClipRef AudioSystem::*, const char*>>{
                 {&AudioSystem::titleClip, "titleClip"},           {&AudioSystem::gamePlayClip, "gamePlayClip"},
                 {&AudioSystem::winClip, "winClip"},               {&AudioSystem::itemPickupClip, "itemPickupClip"},
                 {&AudioSystem::punchClip, "punchClip"},           {&AudioSystem::pierceClip, "pierceClip"},
                 {&AudioSystem::cutClip, "cutClip"},               {&AudioSystem::fryClip, "fryClip"},
                 {&AudioSystem::propClip, "propClip"},             {&AudioSystem::ingredientsClip, "ingredientsClip"},
                 {&AudioSystem::soldClip, "soldClip"},             {&AudioSystem::fellDownClip, "fellDownClip"},
                 {&AudioSystem::coinClip, "coinClip"},             {&AudioSystem::milkClip, "milkClip"},
                 {&AudioSystem::coffeeClip, "coffeeClip"},         {&AudioSystem::creamClip, "creamClip"},
                 {&AudioSystem::steamClip, "steamClip"},           {&AudioSystem::cupCoverClip, "cupCoverClip"},
                 {&AudioSystem::swipeClip, "swipeClip"},           {&AudioSystem::buttonClick, "buttonClick"},
                 {&AudioSystem::moneyMeterTileClip, "moneyMeterTileClip"}})
            audio->*field = NamedClip(name);
        audio->sauceClips = {NamedClip("sauceClip1"), NamedClip("sauceClip2")};
        audio->hurdleHitClip = {NamedClip("hurdleHitClip1"), NamedClip("hurdleHitClip2")};
        tw.world.CreateObject("VibrationSystem")->AddComponent<VibrationSystem>();
        platform::GameObject* g = tw.world.CreateObject("GameManager");
        game = g->AddComponent<GameManager>();
        game->inGameData = catalogue;
        game->levelParent = &tw.world.CreateObject("LevelParent")->transform();
        runner = BuildRunner(tw.world);
        runner->gameManager = game;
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
        platform::GameObject* go = info->build(tw.world, game->levelParent, p);
        go->transform().SetLocalPosition({x, 0.0f, z});
        tw.world.EndBuild();
        return go;
    }
    // Steps until the scene start has run (the layout spawned and the runner set up).
    // The shipped layout is cleared so that a test places exactly what it needs.
    void Begin() {
        tw.Step(2);
        for (platform::Transform* c : game->levelParent->children()) tw.world.Destroy(&c->gameObject());
        tw.Step();
    }
    void Play() { game->OnGameStarted(); }
    int Cash() const { return runner->totalCashInHand; }
};

}  // namespace testing_support
