// The start-up step: the services every scene uses, then the ads of a run that begins in the start-up scene.
#include "game/scenes/Services.h"

#include <string>
#include <utility>
#include <vector>

#include "game/ads/AdOverlay.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsSimulation.h"
#include "game/ads/YodoAdsProvider.h"
#include "game/audio/AudioSystem.h"
#include "game/promo/CrossPromotionAdsProvider.h"
#include "game/promo/CrossPromotionView.h"
#include "game/save/DataManager.h"
#include "game/scenes/CataloguePictures.h"
#include "game/scenes/GameContext.h"
#include "game/ui/LinkSettings.h"

namespace snackline {

namespace {

// The ads manager, configured from content/ads.json, over the run's simulated SDK; the mediation provider
// first and, with a promotion address, the cross-promotion's after it (asked only when the network has no ad).
void AddAds(platform::World& world, GameContext& context) {
    context.adsSdk = MakeSimulatedSdk(world, context.adsSimulation);
    AddAdOverlay(world, context.adsSdk);
    auto* ads = world.CreateObject("AdsManager")->AddComponent<AdsManager>();
    context.adsSettings = LoadAdsSettings(context.contentDir + "/ads.json", world.log);
    context.adsSettings.ApplyTo(*ads);
    ads->mediationSdk = context.adsSdk.get();
    ads->providerFactories.push_back(AttachYodoAdsProvider);
    if (context.promo.plistLink.empty()) return;
    std::vector<ContentProblem> unused;  // the links were checked with the content
    BuildCrossPromotionView(world, context.promo, ReadLinkSettings(context.contentDir, unused).packageId,
                            ads->bannerPlacement == AdsManager::BannerPlacement::Top);
    ads->providerFactories.push_back(AttachCrossPromotionAdsProvider);
}

}  // namespace

AdOverlay* AddAdOverlay(platform::World& world, std::shared_ptr<platform::ads::SimulatedMediationSdk> sdk) {
    AdOverlay* overlay = BuildAdOverlay(world, std::move(sdk));
    overlay->onFullScreenChanged = [](bool fullScreen) {
        if (AudioSystem* audio = AudioSystem::Instance()) audio->SetAdShowing(fullScreen);
    };
    return overlay;
}

AudioSystem* AddAudioSystem(platform::World& world) {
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
    return audio;
}

void AddServices(platform::World& world, GameContext& ctx) {
    const size_t before = world.objectCount();
    world.CreateObject("DataManager")->AddComponent<DataManager>()->dataSO = ctx.catalogue;
    AudioSystem* audio = AddAudioSystem(world);
    ctx.sounds.FillAudio(*audio);
    world.audio.Prepare(ctx.sounds.All());  // a window synthesises them all before its first frame
    world.CreateObject("AudioListener")->AddComponent<platform::AudioListener>();

    world.CreateObject("VibrationSystem")->AddComponent<VibrationSystem>();
    ctx.serviceObjects = world.objectCount() - before;
    RegisterCataloguePictures(world, ctx);
    if (world.activeScene().buildIndex == 0) AddAds(world, ctx);
}

}  // namespace snackline
