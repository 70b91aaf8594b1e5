// The first-sight captions of hurdles and gates, on the main scene's layout with the real templates: each
// kind captioned once as it comes into view, one at a time, a kind of two tags once for both, and the
// preference store remembering them across a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/core/TagsManager.h"
#include "game/save/PrefsManager.h"
#include "game/ui/FirstSightCaptions.h"
#include "support/GameFixture.h"

namespace snackline {
namespace {

using testing_support::GameFixture;

// What the track holds, in this order along it: one piece of every kind, and a second tag of three kinds.
struct Placed {
    const char* templateName;
    const char* tag;
};
constexpr Placed kTrack[] = {
    {"BreakSeriesHurdle", ""}, {"TakeAwayHurdle", ""}, {"HammerHurdle", ""},  {"SellHurdle", ""},
    {"Gate", "Pierce"},        {"Gate", "Sauce"},      {"Gate", "Sauce2"},    {"Gate", "Bake"},
    {"Gate", "Ingredients"},   {"Gate", "Props"},      {"Gate", "ThinCrust"}, {"Gate", "Ingredients2"},
    {"Gate", "ThickCrust"},
};
constexpr float kSpacing = 45.0f;  // more than a caption's time on screen at the runner's speed

// A run of the main scene over kTrack, on a data directory holding `prefs` as its preferences file; the
// captions in the order they were shown, and the preferences file the run left.
struct Shown {
    std::vector<std::string> kinds;
    std::string prefs;
};
Shown CaptionsOfARun(const std::string& prefs) {
    GameFixture f;
    std::ofstream(f.dir.path / "prefs.txt") << prefs;
    f.BuildUi();
    f.Begin();
    float z = 60.0f;
    for (const Placed& p : kTrack) {
        f.Place(p.templateName, 2.5f, z, p.tag);
        z += kSpacing;
    }
    f.tw.TapObject("StartButton");
    platform::GameObject* bar = f.tw.world.FindObject("SightCaption");
    auto* captions = bar->GetComponent<FirstSightCaptions>();
    auto* image = bar->GetComponent<platform::Image>();
    auto* words = bar->transform().GetChild(0)->gameObject().GetComponent<platform::Text>();
    EXPECT_EQ(f.tw.world.ui.RaycastGraphic(image->GetComponent<platform::RectTransform>()->ScreenRect().center()),
              nullptr)
        << "it takes no taps";
    Shown shown;
    const SightCaption* last = nullptr;
    while (f.runner->transform().position().z < z) {
        f.tw.Step();
        const SightCaption* now = captions->showing();
        if (now && now != last) {
            shown.kinds.emplace_back(now->kind);
            f.tw.StepSeconds(0.5);
            EXPECT_FLOAT_EQ(image->color.a, 1.0f) << now->kind;
            EXPECT_FLOAT_EQ(words->color.a, 1.0f) << now->kind << ": a bar without its words";
            EXPECT_EQ(words->text, now->text);
        }
        last = now;
    }
    EXPECT_GT(f.tw.world.time.time, 30.0) << "the runner went the whole track";
    std::ifstream in(f.dir.path / "prefs.txt");
    shown.prefs.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return shown;
}

TEST(FirstSightCaptions, EachKindIsCaptionedOnceAsItComesIntoViewAndRememberedAcrossARestart) {
    // A kind already seen in an earlier game is not captioned again.
    const Shown first = CaptionsOfARun("CAPTION_SEEN_BAKE\t1\n");
    EXPECT_EQ(first.kinds, (std::vector<std::string>{"BARRIER", "SNATCHER", "CRUSHER", "SELL", "PRESS", "SAUCE",
                                                     "TOPPINGS", "DECOR", "CRUST"}));
    for (const SightCaption& c : SightCaptions())
        EXPECT_NE(first.prefs.find(c.prefsKey() + "\t1\n"), std::string::npos) << c.kind << " is remembered";
    EXPECT_EQ(CaptionsOfARun(first.prefs).kinds, std::vector<std::string>{})
        << "after a restart, nothing is captioned again";
}

TEST(FirstSightCaptions, EveryGateAndHurdleTagHasItsKind) {
    for (const std::string_view tag : TagsManager::GateTags()) EXPECT_NE(SightCaptionFor(tag), nullptr) << tag;
    for (const std::string_view tag : {TagsManager::breakSeriesHurdle, TagsManager::takeAwayHurdle,
                                       TagsManager::destroyHurdle, TagsManager::sellHurdle})
        EXPECT_NE(SightCaptionFor(tag), nullptr) << tag;
    EXPECT_EQ(SightCaptionFor(TagsManager::item), nullptr);
    EXPECT_EQ(SightCaptionFor(""), nullptr);
}

}  // namespace
}  // namespace snackline
