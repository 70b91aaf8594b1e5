// A layout that leaves a control out is refused where it hands the controls over, by the names of what it
// left out: the main scene's interface and the stacking game's, with one piece missing, several, or a null
// accessibility switch. A refused hand-over keeps the controls the controller had, which go on working.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/activity/StackingActivityManager.h"
#include "game/scenes/StackingScene.h"
#include "game/ui/MainControls.h"
#include "game/ui/UIManager.h"
#include "support/GameFixture.h"
#include "support/TestWorld.h"

namespace snackline {
namespace {

// What a hand-over was refused with; empty when it was taken.
std::string Refusal(const std::function<void()>& handOver) {
    try {
        handOver();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "";
}

template <class Controls>
struct LeftOut {
    const char* what;
    std::function<void(Controls&)> leaveOut;
    std::string refusal;
};

// Hands the controller its own controls less what each case leaves out.
template <class Controller, class Controls>
void ExpectRefusals(Controller& controller, const std::vector<LeftOut<Controls>>& cases) {
    for (const LeftOut<Controls>& c : cases) {
        SCOPED_TRACE(c.what);
        Controls controls = controller.controls();
        c.leaveOut(controls);
        EXPECT_EQ(Refusal([&] { controller.TakeControls(controls); }), c.refusal);
    }
}

TEST(ControlsCheck, TheMainSceneRefusesALayoutWithAControlLeftOutAndKeepsItsOwn) {
    testing_support::GameFixture f;
    f.BuildUi();
    f.Begin();
    UIManager& ui = *f.ui;
    const std::vector<LeftOut<MainControls>> cases = {
        {"a panel", [](MainControls& c) { c.winPanel = nullptr; }, "UIManager: the layout built no winPanel"},
        {"a text", [](MainControls& c) { c.coinsValue_txt = nullptr; },
         "UIManager: the layout built no coinsValue_txt"},
        {"a component of its own", [](MainControls& c) { c.spinnerMotion = nullptr; },
         "UIManager: the layout built no spinnerMotion"},
        {"the pause menu", [](MainControls& c) { c.pauseMenu = nullptr; }, "UIManager: the layout built no pauseMenu"},
        {"an accessibility switch", [](MainControls& c) { c.accessToggles.back().second = nullptr; },
         "UIManager: the layout built no accessToggles"},
        {"several, in the order of the controls",
         [](MainControls& c) {
             c.rewardRender = nullptr;
             c.startPanel = nullptr;
             c.getButton = nullptr;
         },
         "UIManager: the layout built no startPanel, getButton, rewardRender"},
    };
    ExpectRefusals(ui, cases);
    // Every refused hand-over left the controls as the layout built them: setting up touches them all.
    f.data->gameDta.coins = 321;
    ui.SetUI();
    EXPECT_EQ(ui.controls().coinsValue_txt->text, "321");
    EXPECT_EQ(Refusal([&] { ui.TakeControls(ui.controls()); }), "") << "the whole layout is taken";
}

TEST(ControlsCheck, TheStackingGameRefusesALayoutWithAPieceLeftOutAndKeepsItsOwn) {
    testing_support::TestWorld tw;
    tw.world.BeginBuild();
    StackingActivityManager& m = *BuildStackingScene(tw.world);
    tw.world.EndBuild();
    tw.Step();
    const std::vector<LeftOut<StackingControls>> cases = {
        {"a piece of the stage", [](StackingControls& c) { c.topPlate = nullptr; },
         "StackingActivityManager: the layout built no topPlate"},
        {"a question", [](StackingControls& c) { c.leaveConfirmPanel = nullptr; },
         "StackingActivityManager: the layout built no leaveConfirmPanel"},
        {"several, in the order of the pieces",
         [](StackingControls& c) {
             c.rewardNAImg = nullptr;
             c.stackedCount = nullptr;
         },
         "StackingActivityManager: the layout built no stackedCount, rewardNAImg"},
    };
    ExpectRefusals(m, cases);
    // The game goes on with the pieces it had: a swipe drops the hanging pizza onto the counted stack.
    m.OnSwiped();
    tw.StepSeconds(0.5);
    EXPECT_EQ(m.controls().stackedCount->text, "1/10");
}

}  // namespace
}  // namespace snackline
