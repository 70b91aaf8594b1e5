// The start-up scene with and without a promotion address: nothing at all without one; with one, the
// cross-promotion loads at once and its provider comes after the mediation provider.
#include <gtest/gtest.h>

#include "game/ads/YodoAdsProvider.h"
#include "game/promo/CrossPromotionAdsProvider.h"
#include "game/promo/CrossPromotionManager.h"
#include "game/scenes/GameContext.h"
#include "platform/ScriptedWeb.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace snackline;

namespace {

// Starts the real start-up scene with a chosen promotion address and checks which objects,
// requests and providers come out of it. The rig puts the scripted transport and the address in
// place before the scene loads, since the scene acts on them while starting. The tests then
// inspect the world, the static manager instance and the order of the ads manager's components.
struct StartupRig {
    testing_support::TempDir dir;
    testing_support::TestWorld tw;
    std::unique_ptr<GameContext> context;
    platform::ScriptedWeb* web = nullptr;

    explicit StartupRig(const std::string& address) {
        tw.world.device.SetPersistentDataPath(dir.path);
        auto transport = std::make_unique<platform::ScriptedWeb>();
        // The world takes ownership of the transport in the next line; this plain pointer is kept
        // to read the requests and is valid only as long as tw.
        web = transport.get();
        tw.world.web.UseTransport(std::move(transport));
        context = MakeGameContext(SNACKLINE_CONTENT_DIR, tw.world.log);
        // Set after the content is read, so it replaces the address found there.
        context->promo.plistLink = address;
        RegisterScenes(tw.world, *context);
        tw.world.LoadSceneImmediately(0);
        tw.Step(3);
    }
};

}  // namespace

TEST(CrossPromotionStartup, WithoutAnAddressNothingOfItExists) {
    StartupRig rig("");
    EXPECT_EQ(rig.tw.world.FindObject("CrossPromotion"), nullptr);
    EXPECT_EQ(CrossPromotionManager::Instance(), nullptr);
    EXPECT_TRUE(rig.web->requested().empty());
    EXPECT_EQ(rig.tw.world.FindComponent<CrossPromotionAdsProvider>(), nullptr);
}

TEST(CrossPromotionStartup, WithAnAddressItLoadsAtOnceAndServesAfterTheNetwork) {
    StartupRig rig("https://promo.example/data.json");
    ASSERT_NE(CrossPromotionManager::Instance(), nullptr);
    EXPECT_EQ(rig.web->requested(), std::vector<std::string>{"https://promo.example/data.json"});
    EXPECT_EQ(CrossPromotionManager::Instance()->packageIdentifier, "com.snackline.runner");
    platform::GameObject* ads = rig.tw.world.FindObject("AdsManager");
    ASSERT_NE(ads, nullptr);
    int yodo = -1, promo = -1, i = 0;
    for (const auto& c : ads->components()) {
        if (dynamic_cast<YodoAdsProvider*>(c.get())) yodo = i;
        if (dynamic_cast<CrossPromotionAdsProvider*>(c.get())) promo = i;
        ++i;
    }
    // Needed beside the next check: with no network provider, yodo stays -1 and a promo at 0 would
    // pass as coming after it.
    EXPECT_GE(yodo, 0);
    EXPECT_GT(promo, yodo);
    // The canvas stays for the whole run.
    rig.tw.StepSeconds(6.0);
    EXPECT_NE(rig.tw.world.FindObject("CrossPromotion"), nullptr);
    // Confirms that the scene really changed; otherwise finding the object above would not show
    // that it survives the change.
    EXPECT_EQ(rig.tw.world.activeScene().name, "Main");
}
