// Gate worth and looks for every food type, dispatched by tag exactly as a contact delivers them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/runner/FoodItems.h"
#include "support/GameFixture.h"

using namespace snackline;
using testing_support::GameFixture;

namespace {

// Takes one item of a given food through gates and checks its worth, the cash, the logged gate
// events and its looks. GateBench places the item, gives it its first frame and puts it in the
// chain, and Enter then hands the trigger of a newly placed gate straight to the item's
// OnTriggerEnter, so effects show without waiting for a contact. The GateWorth table covers the
// sums for the five foods, while the tests after it cast the item to its own class to look at
// meshes, colours and parts. The last test follows a free item, whose gates leave the cash alone
// until it joins.
const char* ItemTemplate(ItemType t) {
    switch (t) {
        case ItemType::PIZZA:
            return "PizzaItem";
        case ItemType::DONUT:
            return "DonutItem";
        case ItemType::HOTDOG:
            return "HotdogItem";
        case ItemType::BURGER:
            return "BurgerItem";
        case ItemType::COFFEE:
            return "CoffeeItem";
    }
    // Each case returns, so this is reached only by a value without a case; a new food needs its
    // own case above.
    return "";
}

// An item of `food` in the chain, and gates that can be "entered" by tag.
struct GateBench {
    GameFixture f;
    Item* item = nullptr;
    // The food goes to the fixture as well as to the template, so that the level and the item
    // agree on the type.
    explicit GateBench(ItemType food) : f(food) {
        f.Begin();
        item = f.Place(ItemTemplate(food), 3.0f, 40.0f)->GetComponent<Item>();
        f.tw.Step();  // the item's first run: its variation is set up
        // A plain item joins at worth 1, so each bench starts with worth 1 and $1.
        f.runner->MakeChild(item);
    }
    void Enter(const std::string& tag) {
        // Every call places a new gate, so entering a tag twice means two separate gates. They
        // stand at x = -3, away from the item at x = 3.
        platform::GameObject* gate = f.Place("Gate", -3.0f, 200.0f, tag);
        platform::Collider* trigger =
            gate->transform().Find("Trigger")->gameObject().GetComponent<platform::Collider>();
        item->OnTriggerEnter(*trigger);
    }
};

// The item is alone in the chain, so worth and cash match in each row. Both are kept because they
// are stored apart, one in the item and one in the runner, and could drift.
struct GateCase {
    ItemType food;
    std::vector<std::string> tags;
    int worth;
    int cash;
};

// "PIZZA_Bake_Bake": the food and the gates in the order they are entered.
std::string GateCaseName(const GateCase& c) {
    // The result becomes part of a test name, which GoogleTest wants unique, so two rows with the
    // same food and tags would clash.
    std::string name = ItemTypeName(c.food);
    for (const std::string& tag : c.tags) name += "_" + tag;
    return name;
}

// GoogleTest finds this overload through the type's namespace and uses it in failure messages
// instead of dumping bytes.
void PrintTo(const GateCase& c, std::ostream* os) {
    *os << GateCaseName(c) << " -> worth " << c.worth << ", cash " << c.cash;
}

class GateWorth : public testing::TestWithParam<GateCase> {};

TEST_P(GateWorth, FromPickupThroughTheGates) {
    const GateCase& c = GetParam();
    GateBench b(c.food);
    for (const std::string& tag : c.tags) b.Enter(tag);
    EXPECT_EQ(b.item->worth, c.worth);
    EXPECT_EQ(b.f.Cash(), c.cash);
    // Gates that change nothing are counted too: an unpressed pizza in {"Sauce"} stays at worth 1
    // and still logs one event.
    EXPECT_EQ(b.f.tw.CountEvents("gate"), static_cast<int>(c.tags.size())) << "one gate event per entry";
}

// Rows start from the pickup's 1. Pizza sauce and toppings pay only after Pierce, so {Sauce} stays
// at 1, and a repeated Pierce adds nothing: 1 + 1 = 2. A second bake brings pizza, burger and hot
// dog to 0, whereas coffee baked twice reaches 5. Worth can grow again after burning: Props lifts
// the burnt pizza from 0 to 2. A donut needs no Pierce, as its sauce gives 1 + 2 = 3 at once.
INSTANTIATE_TEST_SUITE_P(
    AllFoods, GateWorth,
    testing::Values(
        // pizza: 1 + 1 + 2 + 5 + 2 + 2 + 1 = 14
        GateCase{ItemType::PIZZA, {"Pierce", "Sauce", "Ingredients", "Bake", "Props", "ThinCrust"}, 14, 14},
        GateCase{ItemType::PIZZA, {"Sauce"}, 1, 1}, GateCase{ItemType::PIZZA, {"Ingredients"}, 1, 1},
        GateCase{ItemType::PIZZA, {"Pierce", "Pierce"}, 2, 2},
        GateCase{ItemType::PIZZA, {"Pierce", "ThinCrust", "ThickCrust"}, 4, 4},
        GateCase{ItemType::PIZZA, {"Bake", "Bake"}, 0, 0}, GateCase{ItemType::PIZZA, {"Bake", "Bake", "Props"}, 2, 2},
        GateCase{ItemType::PIZZA, {"Sauce2", "Ingredients2"}, 1, 1},
        GateCase{ItemType::BURGER, {"Pierce", "Bake", "Bake"}, 0, 0},
        GateCase{ItemType::BURGER, {"Pierce", "Sauce", "Sauce"}, 6, 6},
        GateCase{ItemType::BURGER, {"Pierce", "Ingredients2", "Sauce2"}, 9, 9},
        GateCase{ItemType::BURGER, {"Sauce", "Ingredients"}, 1, 1},
        GateCase{ItemType::HOTDOG, {"Pierce", "Sauce", "Sauce"}, 4, 4},
        GateCase{ItemType::HOTDOG, {"Pierce", "Sauce2", "Sauce"}, 6, 6},
        GateCase{ItemType::HOTDOG, {"Pierce", "Ingredients", "Ingredients2", "Bake"}, 14, 14},
        GateCase{ItemType::HOTDOG, {"Bake", "Bake"}, 0, 0}, GateCase{ItemType::DONUT, {"Sauce"}, 3, 3},
        GateCase{ItemType::DONUT, {"Sauce", "Sauce"}, 3, 3}, GateCase{ItemType::DONUT, {"Ingredients"}, 6, 6},
        GateCase{ItemType::DONUT, {"Pierce", "Pierce", "Bake"}, 4, 4},
        GateCase{ItemType::COFFEE, {"Sauce", "Sauce2", "Bake", "Ingredients", "Ingredients2", "Props"}, 19, 19},
        GateCase{ItemType::COFFEE, {"Pierce", "ThinCrust"}, 1, 1}, GateCase{ItemType::COFFEE, {"Bake", "Bake"}, 5, 5}),
    [](const testing::TestParamInfo<GateCase>& i) { return GateCaseName(i.param); });

TEST(GateLooks, PizzaPreparationChangesShapeColourAndToppings) {
    GateBench b(ItemType::PIZZA);
    // The cast is unchecked, so the class named here must match the food given to the bench.
    auto* pizza = static_cast<PizzaItem*>(b.item);
    EXPECT_FLOAT_EQ(pizza->baseSkinnedMesh->GetBlendShapeWeight(0), 100.0f) << "a ball of dough";
    EXPECT_FALSE(pizza->ingredients->activeSelf());
    b.Enter("Pierce");
    EXPECT_FLOAT_EQ(pizza->baseSkinnedMesh->GetBlendShapeWeight(0), 0.0f);
    b.Enter("Sauce");
    // Ten frames are about 0.17 s, enough for the 0.1 s spread to finish.
    b.f.tw.Step(10);
    EXPECT_FLOAT_EQ(pizza->sauceSkinnedMesh->GetBlendShapeWeight(0), 100.0f) << "the sauce spread over 0.1 s";
    EXPECT_TRUE(pizza->sauceSkinnedMesh->gameObject().activeSelf());
    b.Enter("Ingredients");
    EXPECT_TRUE(pizza->ingredients->activeSelf());
    b.Enter("Bake");
    EXPECT_EQ(pizza->baseSkinnedMesh->material.color, pizza->friedColor);
    // back() on an empty list is undefined, so the test stops here if the variation brought no
    // pieces.
    ASSERT_FALSE(pizza->colorToBeChanged.empty());
    EXPECT_EQ(pizza->colorToBeChanged.back()->GetComponent<platform::MeshRenderer>()->material.color, pizza->friedColor)
        << "the variation's pieces follow baking";
    EXPECT_EQ(pizza->fryParticles->playCount(), 1);
    // The second bake replaces the fried colour with the burnt one and sets the flag.
    b.Enter("Bake");
    EXPECT_TRUE(pizza->isBurnt);
    EXPECT_EQ(pizza->baseSkinnedMesh->material.color, pizza->burntColor);
}

TEST(GateLooks, BurgerBakedTwiceIsRetexturedButNotFlaggedBurnt) {
    GateBench b(ItemType::BURGER);
    auto* burger = static_cast<BurgerItem*>(b.item);
    ASSERT_NE(burger->ingredients2, nullptr) << "the first piece of the variation";
    b.Enter("Pierce");
    b.Enter("Bake");
    EXPECT_EQ(burger->baseSkinnedMesh->material.mainTexture, burger->friedTexture);
    b.Enter("Bake");
    EXPECT_EQ(burger->baseSkinnedMesh->material.mainTexture, burger->burnedTexture);
    EXPECT_EQ(burger->ingredients2->GetComponent<platform::MeshRenderer>()->material.mainTexture,
              burger->burnedTexture);
    // A burger's second bake shows in its texture and its worth of 0 while isBurnt stays false, so
    // the flag is not a sign of two bakes for every food.
    EXPECT_FALSE(burger->isBurnt);
}

TEST(GateLooks, CoffeeColoursDependOnTheOrderOfPouring) {
    for (bool milkFirst : {true, false}) {
        // Built anew in each pass and gone at its end, because only one world may exist at a time.
        GateBench b(ItemType::COFFEE);
        auto* coffee = static_cast<CoffeeItem*>(b.item);
        b.Enter(milkFirst ? "Sauce2" : "Sauce");
        b.Enter(milkFirst ? "Sauce" : "Sauce2");
        const auto color = coffee->liquid->GetComponent<platform::MeshRenderer>()->material.color;
        // Both passes use the same two gates, and the last one poured decides: coffee over milk
        // gives the plain coffee colour, milk over coffee the mixed one.
        EXPECT_EQ(color, milkFirst ? coffee->coffeeColor : coffee->coffeeAndMilkColor);
    }
    GateBench b(ItemType::COFFEE);
    auto* coffee = static_cast<CoffeeItem*>(b.item);
    b.Enter("Sauce");
    // Cream hides the liquid instead of lying on top of it, so the two are never checked as
    // visible together.
    b.Enter("Ingredients2");
    EXPECT_FALSE(coffee->liquid->activeSelf());
    EXPECT_TRUE(coffee->cream->activeSelf());
    b.Enter("Ingredients");
    EXPECT_TRUE(coffee->cup->activeSelf());
    EXPECT_FALSE(coffee->initialCup->activeSelf());
}

TEST(GateFeedback, UnpressedPizzaGetsFeedbackFromToppingsButNothingFromSauce) {
    GateBench b(ItemType::PIZZA);
    // The pickup inside the bench has already made its own sound and haptic, so the test compares
    // against totals taken here.
    const uint64_t before = b.f.tw.backend.played.total();
    const uint64_t hapticsBefore = b.f.tw.backend.haptics.total();
    b.Enter("Sauce");
    EXPECT_EQ(b.f.tw.backend.played.total(), before);
    EXPECT_EQ(b.f.tw.backend.haptics.total(), hapticsBefore);
    // On an unpressed pizza this gate adds no worth, yet it plays its clip and one haptic; sauce
    // gives neither.
    b.Enter("Ingredients");
    ASSERT_EQ(b.f.tw.backend.played.total(), before + 1);
    EXPECT_EQ(b.f.tw.backend.played.back().clip, "ingredientsClip");
    EXPECT_EQ(b.f.tw.backend.haptics.total(), hapticsBefore + 1);
}

TEST(GateFeedback, ThirdBakeShowsAMinusOfZero) {
    GateBench b(ItemType::PIZZA);
    b.Enter("Bake");
    b.Enter("Bake");
    // The second bake already took worth and cash to 0, and the third must leave both there rather
    // than go below.
    b.Enter("Bake");
    EXPECT_EQ(b.item->worth, 0);
    EXPECT_EQ(b.f.Cash(), 0);
}

// The gate events of one item, each as "tag chain|free worth $cash".
std::vector<std::string> GateEvents(const GameFixture& f, const Item* item) {
    std::vector<std::string> out;
    for (const std::string& line : f.tw.world.events.lines()) {
        const auto e = nlohmann::json::parse(line);
        // The log holds events of all kinds and items, so only gate events with this item's id are
        // kept, in the order they happened.
        if (e["type"] != "gate" || e["item"] != item->id()) continue;
        // A line without a "chain" field counts as free.
        out.push_back(e["tag"].get<std::string>() + (e.value("chain", false) ? " chain " : " free ") +
                      std::to_string(e["worth"].get<int>()) + " $" + std::to_string(e["cash"].get<int>()));
    }
    return out;
}

TEST(FreeItems, AGatePreparesAFreeItemWithoutTouchingTheCashAndTheEventSaysSo) {
    GameFixture f;
    f.Begin();
    Item* carried = f.Place("PizzaItem", -3, 100)->GetComponent<Item>();
    f.tw.Step();
    // Set before joining, so the cash starts at 5.
    carried->worth = 5;
    f.runner->MakeChild(carried);
    // A pizza lying in a press gate is pressed where it lies, through the gate's real contact.
    f.Place("Gate", 3, 40, "Pierce");
    Item* lying = f.Place("PizzaItem", 3, 40)->GetComponent<Item>();
    // Two frames let the lying item have its first run and the press gate's contact reach it.
    f.tw.Step(2);
    EXPECT_EQ(lying->worth, 1);
    EXPECT_EQ(f.Cash(), 5) << "only chain items count in the cash";
    auto enter = [&](const std::string& tag) {
        platform::GameObject* gate = f.Place("Gate", -3, 300, tag);
        // Acts on the lying item directly, so the gates at z = 300 need not be anywhere near it.
        lying->OnTriggerEnter(*gate->transform().Find("Trigger")->gameObject().GetComponent<platform::Collider>());
    };
    enter("Bake");
    enter("Bake");  // burnt where it lies: the chain's cash keeps the carried item's worth
    EXPECT_TRUE(lying->isBurnt);
    EXPECT_EQ(f.Cash(), 5);
    enter("Props");
    EXPECT_EQ(f.Cash(), 5);
    // Touching the runner's collider makes the free item join. Its present worth of 2 enters the
    // cash once, and the gates passed before add nothing more.
    lying->OnTriggerEnter(*f.runner->GetComponent<platform::Collider>());
    EXPECT_EQ(f.Cash(), 5 + 2) << "it brings its worth along when it joins, once";
    enter("Props");
    EXPECT_EQ(f.Cash(), 5 + 2 + 2) << "in the chain, a gate raises the cash";
    // Worth runs 0 + 1 = 1, + 2 = 3, burnt to 0, + 2 = 2 while free, with the cash fixed at $5.
    // After joining at $7, Props takes the worth to 4 and the cash to 9.
    EXPECT_EQ(GateEvents(f, lying), (std::vector<std::string>{"Pierce free 1 $5", "Bake free 3 $5", "Bake free 0 $5",
                                                              "Props free 2 $5", "Props chain 4 $9"}));
}

}  // namespace
