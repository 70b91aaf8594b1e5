// The main scene's screens as laid out, right- and left-handed: on each, the controls shown lie on the
// screen and on their card, and no two overlap (a tap on one never lands on another). The comfort rows of
// the settings panel, the pause panel and its two questions are laid late, below and beside the rest.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/save/AccessSettings.h"
#include "support/GameFixture.h"

using namespace snackline;
using platform::GameObject;
using platform::Rect;
using testing_support::GameFixture;

namespace {

struct Screen {
    const char* name;
    const char* panel;  // the modal panel holding the screen's controls; null: the whole interface
    std::function<void(GameFixture&)> open;
};

void Start(GameFixture& f) {
    f.tw.TapObject("StartButton");
    f.tw.Step(30);
}

void Pause(GameFixture& f) {
    Start(f);
    f.tw.TapObject("PauseButton");
}

std::string Text(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + " " +
           std::to_string(static_cast<int>(r.w)) + "x" + std::to_string(static_cast<int>(r.h)) + ")";
}

bool Inside(const Rect& in, const Rect& out) {
    return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f && in.x + in.w <= out.x + out.w + 0.5f &&
           in.y + in.h <= out.y + out.h + 0.5f;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A control inside another (a settings row and its switch) is one control: a tap on either flips it.
bool Nested(const GameObject& a, const GameObject& b) {
    for (const platform::Transform* t = b.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &a) return true;
    for (const platform::Transform* t = a.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &b) return true;
    return false;
}

Rect ScreenRectOf(const GameObject& go) {
    return go.GetComponent<platform::RectTransform>()->ScreenRect();
}

TEST(PauseLayout, OnEveryScreenTheControlsLieOnTheirCardAndNoTwoOverlap) {
    const Screen screens[] = {
        {"the start panel", nullptr, [](GameFixture&) {}},
        {"the settings panel", "SettingsPanel", [](GameFixture& f) { f.tw.TapObject("SettingsButton"); }},
        {"the run", nullptr, Start},
        {"the pause panel", "PausePanel", Pause},
        {"leave this run?", "HomeConfirm",
         [](GameFixture& f) {
             Pause(f);
             f.tw.TapObject("PauseHomeButton");
         }},
        {"quit the game?", "QuitConfirm",
         [](GameFixture& f) {
             Pause(f);
             f.tw.TapObject("QuitButton");
         }},
    };
    for (const bool leftHanded : {false, true})
        for (const Screen& s : screens) {
            SCOPED_TRACE(std::string(s.name) + (leftHanded ? ", left-handed" : ""));
            GameFixture f;
            f.tw.backend.canQuit = true;  // the pause panel offers QUIT
            SetOn(f.tw.world.device, AccessSetting::LeftHanded, leftHanded);
            f.BuildUi();
            f.Begin();
            s.open(f);
            ASSERT_TRUE(!s.panel || f.tw.Shown(s.panel));
            GameObject* root = s.panel ? f.tw.world.FindObject(s.panel) : &f.ui->gameObject();
            std::vector<platform::Selectable*> controls;
            root->GetComponentsInChildren(controls);
            ASSERT_GE(controls.size(), 2u);
            const Rect screen{0.0f, 0.0f, static_cast<float>(f.tw.world.screen.width),
                              static_cast<float>(f.tw.world.screen.height)};
            const GameObject* card = nullptr;
            if (s.panel)
                for (const platform::Transform* c : root->transform().children())
                    if (c->gameObject().name == "Card") card = &c->gameObject();
            ASSERT_TRUE(!s.panel || card) << "a modal panel draws its controls on a card";
            for (size_t i = 0; i < controls.size(); ++i) {
                const GameObject& a = controls[i]->gameObject();
                const Rect ra = ScreenRectOf(a);
                EXPECT_TRUE(Inside(ra, screen)) << a.name << " " << Text(ra) << " runs off the screen";
                if (card) {
                    EXPECT_TRUE(Inside(ra, ScreenRectOf(*card)))
                        << a.name << " " << Text(ra) << " is off its card " << Text(ScreenRectOf(*card));
                }
                for (size_t j = i + 1; j < controls.size(); ++j) {
                    const GameObject& b = controls[j]->gameObject();
                    if (Nested(a, b)) continue;
                    EXPECT_FALSE(Overlap(ra, ScreenRectOf(b)))
                        << a.name << " " << Text(ra) << " overlaps " << b.name << " " << Text(ScreenRectOf(b));
                }
            }
        }
}

}  // namespace
