// The shop's food models: every variation of the shipped catalogue shows the whole food (the base with
// its set on top, as a run builds it), and nothing in the model runs while it turns in the preview.
#include <gtest/gtest.h>

#include "game/content/InGameData.h"
#include "game/runner/FoodItems.h"
#include "game/templates/TemplateLibrary.h"
#include "platform/Pictures.h"
#include "support/TestWorld.h"

using namespace snackline;

namespace {

// Renderers the picture of root shows (hidden parts stay out).
size_t ShownParts(platform::GameObject& root) {
    return platform::CaptureModel(root).items.size();
}

TEST(Showcase, EveryVariationShowsItsBaseAndItsSetAndStaysStill) {
    auto content = LoadContent(SNACKLINE_CONTENT_DIR, TemplateLibrary::Lookup());
    ASSERT_TRUE(content.catalogue);
    int checked = 0;
    for (const InGameItem& item : content.catalogue->InGameItems)
        for (const Variation& v : item.variations) {
            SCOPED_TRACE(v.shopModel.name);
            ASSERT_TRUE(v.shopModel) << "every food variation has a shop model";
            testing_support::TestWorld tw;
            platform::World& w = tw.world;
            platform::GameObject* viewer = w.CreateObject("Viewer");
            platform::GameObject* model = w.Instantiate(v.shopModel.build, &viewer->transform());
            ASSERT_NE(model, nullptr);
            auto* food = model->GetComponent<FoodItem>();
            ASSERT_NE(food, nullptr) << "the model is the food itself, not only its toppings";
            auto* set = model->GetComponentInChildren<VariationIngredients>(true);
            ASSERT_NE(set, nullptr) << "the variation's set is in the model";
            platform::GameObject* alone = w.Instantiate(v.variationTemplate.build, nullptr);
            alone->SetActive(false);
            const size_t whole = ShownParts(*model);
            EXPECT_GT(whole, ShownParts(*alone)) << "the base shows beside the set";
            tw.Step(30);
            EXPECT_FALSE(food->enabled());
            EXPECT_EQ(food->ingredients, nullptr) << "the item never started (it would swap in the equipped set)";
            EXPECT_EQ(ShownParts(*model), whole) << "nothing in the model changes as it turns";
            ++checked;
        }
    EXPECT_GE(checked, 20);
}

}  // namespace
