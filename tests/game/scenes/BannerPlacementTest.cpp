// The banner at either edge, as the content's ads settings place it, in the real scenes from the start-up
// scene on: no control of the main scene (start panel, settings, HUD, pause), the shop or the stacking
// game lies under its strip, and taps on the controls along the top edge reach them, not the banner.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/ads/AdOverlay.h"
#include "game/flow/GameManager.h"
#include "game/scenes/GameContext.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace snackline;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// A copy of the shipped content whose ads settings say `placement`, every simulated ad filled, and the
// game started from it until the main scene shows with its banner.
struct GameWithBanner {
    TempDir content, data;
    TestWorld tw;
    std::unique_ptr<GameContext> context;

    // With toMain false it stops as soon as the banner shows over the title card.
    explicit GameWithBanner(const std::string& placement, bool toMain = true) {
        namespace fs = std::filesystem;
        fs::copy(SNACKLINE_CONTENT_DIR, content.path, fs::copy_options::recursive);
        Rewrite("ads.json", [&](nlohmann::ordered_json& j) { j["bannerPlacement"] = placement; });
        Rewrite("ads_simulation.json", [](nlohmann::ordered_json& j) {
            for (const char* format : {"banner", "interstitial", "rewardedVideo", "rewardedInterstitial"})
                j[format]["fillRate"] = 1.0;
        });
        tw.world.device.SetPersistentDataPath(data.path);
        context = MakeGameContext(content.path.string(), tw.world.log);
        if (!context) return;
        RegisterScenes(tw.world, *context);
        tw.world.LoadSceneImmediately(0);
        if (!toMain) {
            StepUntil([&] { return tw.Shown("AdBanner") || !tw.Shown("StartupCanvas"); });
            return;
        }
        StepUntil([&] { return InScene("Main") && tw.Shown("AdBanner") && tw.Shown("StartButton"); });
    }
    void Rewrite(const std::string& file, const std::function<void(nlohmann::ordered_json&)>& change) const {
        const auto path = content.path / file;
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(std::ifstream(path));
        change(j);
        std::ofstream(path) << j.dump(2);
    }
    bool InScene(const std::string& name) { return tw.world.activeScene().name == name; }
    // Steps until `done` holds, at most 10 s of game time; false if it never did.
    bool StepUntil(const std::function<bool()>& done) {
        const double end = tw.world.time.time + 10.0;
        while (!done() && tw.world.time.time < end) tw.Step();
        return done();
    }
    // Every control of the active scene that lies across the banner's strip, shown or not, as
    // "name (y from-to)".
    std::vector<std::string> ControlsUnderTheBanner() {
        const platform::GameObject* banner = tw.world.FindObject("AdBanner");
        const platform::Rect strip = banner->GetComponent<platform::RectTransform>()->ScreenRect();
        std::vector<std::string> under;
        for (platform::GameObject* root : tw.world.activeScene().roots()) {
            std::vector<platform::Selectable*> controls;
            root->GetComponentsInChildren(controls, /*includeInactive=*/true);
            for (platform::Selectable* c : controls) {
                const platform::Rect r = c->GetComponent<platform::RectTransform>()->ScreenRect();
                if (r.y < strip.y + strip.h && r.y + r.h > strip.y)
                    under.push_back(c->gameObject().name + " (y " + std::to_string(static_cast<int>(r.y)) + "-" +
                                    std::to_string(static_cast<int>(r.y + r.h)) + ")");
            }
        }
        return under;
    }
    // Every painted piece of the title card but its backdrop that lies across the banner's strip.
    std::vector<std::string> CardUnderTheBanner() {
        const platform::Rect strip =
            tw.world.FindObject("AdBanner")->GetComponent<platform::RectTransform>()->ScreenRect();
        std::vector<std::string> under;
        std::vector<platform::Image*> pieces;
        tw.world.FindObject("StartupCanvas")->GetComponentsInChildren(pieces);
        for (platform::Image* piece : pieces) {
            const platform::Rect r = piece->GetComponent<platform::RectTransform>()->ScreenRect();
            if (piece->gameObject().name != "Background" && r.y < strip.y + strip.h && r.y + r.h > strip.y)
                under.push_back(piece->gameObject().name);
        }
        return under;
    }
    // Every text shown in the active scene that lies across the banner's strip.
    std::vector<std::string> TextsUnderTheBanner() {
        const platform::GameObject* banner = tw.world.FindObject("AdBanner");
        const platform::Rect strip = banner->GetComponent<platform::RectTransform>()->ScreenRect();
        std::vector<std::string> under;
        for (platform::GameObject* root : tw.world.activeScene().roots()) {
            std::vector<platform::Text*> texts;
            root->GetComponentsInChildren(texts);
            for (platform::Text* t : texts) {
                const auto* rect = t->GetComponent<platform::RectTransform>();  // a world label has none
                if (!rect || !t->enabled() || t->text.empty() || t->color.a <= 0.0f) continue;
                const platform::Rect r = rect->ScreenRect();
                if (r.y < strip.y + strip.h && r.y + r.h > strip.y) under.push_back(t->text);
            }
        }
        return under;
    }
};

// The title card shows while the banner loads; then the start panel. No text of either lies under it, nor
// any piece of the card but its backdrop.
TEST(BannerPlacement, TheTitleCardAndTheStartPanelLieClearOfTheBanner) {
    for (const char* placement : {"Bottom", "Top"}) {
        SCOPED_TRACE(placement);
        GameWithBanner game(placement, /*toMain=*/false);
        ASSERT_TRUE(game.context);
        ASSERT_TRUE(game.tw.Shown("AdBanner") && game.tw.Shown("StartupCanvas"))
            << "the banner loads while the title card shows";
        EXPECT_EQ(game.TextsUnderTheBanner(), std::vector<std::string>{}) << "title card";
        EXPECT_EQ(game.CardUnderTheBanner(), std::vector<std::string>{}) << "the card sits clear of the strip";
        ASSERT_TRUE(game.StepUntil([&] { return game.InScene("Main") && game.tw.Shown("StartButton"); }));
        EXPECT_EQ(game.TextsUnderTheBanner(), std::vector<std::string>{}) << "start panel";
    }
}

TEST(BannerPlacement, NoControlLiesUnderTheBannerAndTheTopEdgeControlsTakeTheirTaps) {
    for (const char* placement : {"Bottom", "Top"}) {
        SCOPED_TRACE(placement);
        GameWithBanner game(placement);
        ASSERT_TRUE(game.context);
        ASSERT_TRUE(game.InScene("Main") && game.tw.Shown("AdBanner"));
        const platform::Rect strip =
            game.tw.world.FindObject("AdBanner")->GetComponent<platform::RectTransform>()->ScreenRect();
        EXPECT_EQ(strip.y == 0.0f, std::string(placement) == "Top") << "the banner is at its edge";
        TestWorld& tw = game.tw;
        EXPECT_EQ(game.ControlsUnderTheBanner(), std::vector<std::string>{}) << "main scene";

        tw.TapObject("SettingsButton");
        EXPECT_TRUE(tw.Shown("SettingsPanel")) << "the gear took the tap";
        tw.TapObject("SettingsCloseButton");
        EXPECT_FALSE(tw.Shown("SettingsPanel"));

        tw.TapObject("StartButton");
        ASSERT_TRUE(game.StepUntil([] { return GameManager::Instance() && GameManager::Instance()->IsPlaying(); }));
        tw.TapObject("PauseButton");
        EXPECT_TRUE(tw.Shown("PausePanel")) << "pause took the tap";
        tw.TapObject("ResumeButton");
        EXPECT_FALSE(tw.Shown("PausePanel"));
        tw.TapObject("HomeButton");
        EXPECT_TRUE(tw.Shown("HomeConfirm")) << "HOME took the tap";
        tw.TapObject("HomeConfirmYes");
        ASSERT_TRUE(game.StepUntil([&] { return game.InScene("Main") && tw.Shown("ShopButton"); }));

        tw.TapObject("ShopButton");
        ASSERT_TRUE(game.StepUntil([&] { return game.InScene("Shop") && tw.Shown("CloseButton"); }));
        EXPECT_EQ(game.ControlsUnderTheBanner(), std::vector<std::string>{}) << "shop";
        tw.TapObject("CloseButton");
        EXPECT_TRUE(game.StepUntil([&] { return game.InScene("Main") && tw.Shown("StackingButton"); }))
            << "the shop's close took the tap";

        tw.TapObject("StackingButton");
        ASSERT_TRUE(game.StepUntil([&] { return game.InScene("StackingActivity"); }));
        EXPECT_EQ(game.ControlsUnderTheBanner(), std::vector<std::string>{}) << "stacking game";
    }
}

}  // namespace
