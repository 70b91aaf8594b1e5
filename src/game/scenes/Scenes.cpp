// The build's scenes and what each one holds.
#include <algorithm>
#include <functional>
#include <utility>

#include "game/ads/AdsManager.h"
#include "game/ads/AdsSimulation.h"
#include "game/content/ContentRules.h"
#include "game/content/SandboxLayout.h"
#include "game/flow/GameManager.h"
#include "game/scenes/GameContext.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/SandboxScene.h"
#include "game/scenes/Services.h"
#include "game/scenes/ShopScene.h"
#include "game/scenes/StackingScene.h"
#include "game/scenes/StartupScene.h"
#include "game/templates/TemplateLibrary.h"
#include "game/ui/UIManager.h"

namespace snackline {

// Turns the content folder into one GameContext and registers a builder for each scene that draws
// on it. MakeGameContext runs first; RegisterScenes then stores builders that hold the context by
// reference, so it has to outlive them. When a scene is opened, its builder adds the services and
// then its own layout. CheckContentFolder stands apart: it reads the same folder to gather
// problems and builds no objects.
std::unique_ptr<GameContext> MakeGameContext(const std::string& contentDir, platform::Log& log) {
    auto ctx = std::make_unique<GameContext>();
    ctx->contentDir = contentDir;
    ContentLoad load = LoadContent(contentDir, TemplateLibrary::Lookup());
    for (const ContentProblem& p : load.problems) log.Error("Content: " + p.ToString());
    // Logged problems alone do not stop the load; a missing catalogue does, and the caller gets
    // null. Problems in the simulation and promo files below are logged and the context is still
    // returned.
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

void RegisterScenes(platform::World& world, GameContext& ctx) {
    world.SetServices([&ctx](platform::World& w) { AddServices(w, ctx); });
    // An item's id in the events stream is its object's serial. A scene's objects are numbered after a
    // block as large as the services' objects: the first load fills it with them and every later load
    // leaves it unused, so a scene numbers its objects alike whether it is the first or not, and the
    // recorded streams keep their ids.
    auto scene = [&](const char* name, std::function<void(platform::World&)> build) {
        world.RegisterScene(name, [&ctx, build = std::move(build)](platform::World& w) {
            if (ctx.scenesLoaded++ > 0) w.SkipSerials(ctx.serviceObjects);
            build(w);
        });
    };
    scene("Startup", [&ctx](platform::World& w) { AddStartupScene(w, ctx); });
    scene("Loading", [&ctx](platform::World& w) { AddLoadingScene(w, ctx); });
    scene("Main", [&ctx](platform::World& w) { BuildMainScene(w, ctx); });
    scene("Shop", [&ctx](platform::World& w) { BuildShopScene(w, ctx); });
    scene("StackingActivity", [](platform::World& w) { BuildStackingScene(w); });
    scene("Sandbox", [&ctx](platform::World& w) { BuildSandboxScene(w, ctx.contentDir); });
}

}  // namespace snackline
