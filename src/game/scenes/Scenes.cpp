// The build's scenes and what each one holds.
#include <algorithm>

#include "game/ads/AdsManager.h"
#include "game/ads/AdsSimulation.h"
#include "game/audio/AudioSystem.h"
#include "game/content/ContentRules.h"
#include "game/content/SandboxLayout.h"
#include "game/flow/GameManager.h"
#include "game/save/DataManager.h"
#include "game/scenes/CataloguePictures.h"
#include "game/scenes/GameContext.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/SandboxScene.h"
#include "game/scenes/ShopScene.h"
#include "game/scenes/StackingScene.h"
#include "game/scenes/StartupScene.h"
#include "game/templates/TemplateLibrary.h"
#include "game/ui/UIManager.h"

namespace snackline {

std::unique_ptr<GameContext> MakeGameContext(const std::string& contentDir, platform::Log& log) {
    auto ctx = std::make_unique<GameContext>();
    ctx->contentDir = contentDir;
    ContentLoad load = LoadContent(contentDir, TemplateLibrary::Lookup());
    for (const ContentProblem& p : load.problems) log.Error("Content: " + p.ToString());
    if (!load.catalogue) return nullptr;
    ctx->catalogue = std::move(load.catalogue);
    std::vector<ContentProblem> simulation;
    ctx->adsSimulation = ReadAdsSimulation(contentDir + "/" + kAdsSimulationFile, simulation);
    for (const ContentProblem& p : simulation) log.Error("Content: " + p.ToString());
    std::vector<ContentProblem> promo;
    ctx->promo = ReadPromoSettings(contentDir, promo);
    for (const ContentProblem& p : promo) log.Error("Content: " + p.ToString());
    ctx->sounds = BuildSoundBank();
    return ctx;
}

std::vector<ContentProblem> CheckContentFolder(const std::string& contentDir) {
    ContentLoad load = LoadContent(contentDir, TemplateLibrary::Lookup());
    std::vector<ContentProblem> problems = std::move(load.problems);
    auto add = [&](std::vector<ContentProblem> more) {
        problems.insert(problems.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    };
    if (load.catalogue) add(CheckContent(*load.catalogue, contentDir, TemplateLibrary::Lookup()));
    const std::string adsFile = contentDir + "/ads.json";
    std::vector<ContentProblem> ads;
    const AdsSettings settings = ReadAdsSettings(adsFile, ads);
    // A file that cannot be read is one problem, not also every setting it would have held.
    const bool adsRead = std::none_of(ads.begin(), ads.end(), [](const ContentProblem& p) { return p.where.empty(); });
    add(std::move(ads));
    if (adsRead) add(CheckStartupSettings(settings, adsFile));
    std::vector<ContentProblem> simulation;
    ReadAdsSimulation(contentDir + "/" + kAdsSimulationFile, simulation);
    add(std::move(simulation));
    ReadLinkSettings(contentDir, problems);
    ReadSandboxLayout(contentDir, TemplateLibrary::Lookup(), problems);
    ReadPromoSettings(contentDir, problems);
    return problems;
}

void AddServices(platform::World& world, GameContext& ctx) {
    platform::GameObject* data = world.CreateObject("DataManager");
    data->AddComponent<DataManager>()->dataSO = ctx.catalogue;

    platform::GameObject* audioObject = world.CreateObject("AudioSystem");
    auto* audio = audioObject->AddComponent<AudioSystem>();
    auto source = [&](const char* name) {
        return world.CreateObject(name, &audioObject->transform())->AddComponent<platform::AudioSource>();
    };
    audio->musicSource = source("musicSource");
    audio->sfxSource = source("sfxSource");
    audio->voSource = source("voSource");
    audio->soundSource = source("soundSource");
    audio->uiSource = source("uiSource");
    ctx.sounds.FillAudio(*audio);
    world.audio.Prepare(ctx.sounds.All());  // a window synthesises them all before its first frame, once
    world.CreateObject("AudioListener")->AddComponent<platform::AudioListener>();

    world.CreateObject("VibrationSystem")->AddComponent<VibrationSystem>();
    RegisterCataloguePictures(world, ctx);
}

void RegisterScenes(platform::World& world, GameContext& ctx) {
    world.RegisterScene("Startup", [&ctx](platform::World& w) {
        AddServices(w, ctx);
        AddStartupScene(w, ctx);
    });
    world.RegisterScene("Loading", [&ctx](platform::World& w) {
        AddServices(w, ctx);
        AddLoadingScene(w, ctx);
    });
    world.RegisterScene("Main", [&ctx](platform::World& w) {
        AddServices(w, ctx);
        BuildMainScene(w, ctx);
    });
    world.RegisterScene("Shop", [&ctx](platform::World& w) {
        AddServices(w, ctx);
        BuildShopScene(w, ctx);
    });
    world.RegisterScene("StackingActivity", [&ctx](platform::World& w) {
        AddServices(w, ctx);
        BuildStackingScene(w);
    });
    world.RegisterScene("Sandbox", [&ctx](platform::World& w) {
        AddServices(w, ctx);
        BuildSandboxScene(w, ctx.contentDir);
    });
}

}  // namespace snackline
