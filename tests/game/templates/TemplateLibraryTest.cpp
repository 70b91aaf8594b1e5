// Every template of the library, built in a bare world (no services, no progress record) under a parent as
// a layout, the catalogue or a scene builds it: one tree under that parent that goes whole with its root,
// whose first frames run without an error, and which carries the tags, triggers, components and parts its
// users reach for. A name the library lacks builds nothing and says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/activity/StackItem.h"
#include "game/content/InGameData.h"
#include "game/core/TagsManager.h"
#include "game/runner/Chunk.h"
#include "game/runner/FoodItems.h"
#include "game/runner/Hurdles.h"
#include "game/runner/PlayerController.h"
#include "game/templates/TemplateLibrary.h"
#include "platform/Physics2D.h"
#include "platform/Pictures.h"
#include "platform/TweenAnimation.h"
#include "support/TestWorld.h"

using namespace snackline;
using platform::GameObject;
using testing_support::TestWorld;

namespace {

// A template built in a bare world under a holder object, as Instantiate builds it.
struct Built {
    // The world comes first because the holder's initialiser below creates its object in it, and
    // members are initialised in the order they are declared.
    TestWorld tw;
    GameObject* holder = tw.world.CreateObject("Holder");
    GameObject* root = nullptr;
    // An unknown name returns early and leaves root null, with only the holder in the world. The
    // build function is called directly, between BeginBuild and EndBuild, so that a test can pass
    // its own params.
    explicit Built(const std::string& name, const TemplateParams& params = {}) {
        const TemplateInfo* info = TemplateLibrary::Find(name);
        if (!info) return;
        tw.world.BeginBuild();
        root = info->build(tw.world, &holder->transform(), params);
        tw.world.EndBuild();
    }
};

// Visits an object before its children, depth first, root included. The visitor must not add or
// remove siblings of the object it is given, since the parent's child list is being iterated at
// that moment.
void Walk(GameObject& go, const std::function<void(GameObject&)>& visit) {
    visit(go);
    for (platform::Transform* child : go.transform().children()) Walk(child->gameObject(), visit);
}

// The result is in visiting order and can include root itself, which matters for templates that
// carry the tag on their root.
std::vector<GameObject*> Tagged(GameObject& root, std::string_view tag) {
    std::vector<GameObject*> found;
    Walk(root, [&](GameObject& go) {
        if (go.tag == tag) found.push_back(&go);
    });
    return found;
}

// The one object under root tagged `tag` whose collider is a trigger (null, and a failure, otherwise).
GameObject* TheTrigger(GameObject& root, std::string_view tag) {
    // Objects with the tag but without an enabled trigger collider are passed over, so a purely
    // visual part may share the tag without upsetting the count.
    std::vector<GameObject*> triggers;
    for (GameObject* go : Tagged(root, tag))
        if (auto* c = go->GetComponent<platform::Collider>(); c && c->isTrigger() && c->enabled())
            triggers.push_back(go);
    // The check is non-fatal because a fatal gtest assertion can only be used in a function that
    // returns void; callers get null and decide whether to stop.
    EXPECT_EQ(triggers.size(), 1u) << "triggers tagged " << tag;
    return triggers.size() == 1 ? triggers[0] : nullptr;
}

// Climbs from the part through its parents until it meets root. Root counts as within itself, and
// a null part gives false, so one call checks both that a reference is set and that it points into
// this tree.
bool Within(const GameObject* part, const GameObject& root) {
    for (const platform::Transform* t = part ? &part->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// The null test must come first, as the object is reached through the transform.
bool Within(const platform::Transform* part, const GameObject& root) {
    return part && Within(&part->gameObject(), root);
}

// Counts the items the captured picture draws, so an object with nothing to draw adds nothing.
size_t ShownParts(GameObject& root) {
    return platform::CaptureModel(root).items.size();
}

// ---- what each family's users reach for

void TrackRunsTheLayoutsLength(const std::string& name) {
    // The length is the only number passed; the measured floor must follow it to within half a
    // unit.
    TemplateParams params;
    params.numbers["length"] = 120.0f;
    Built b(name, params);
    // The farthest corner of any part: unit primitives are scaled by their matrices.
    float farthest = 0.0f;
    // A unit primitive spans -0.5 to 0.5 along its own z, so its two end points are carried
    // through the matrix and the larger world z is kept. A floor scaled to 120 and centred at z 60
    // gives 60 + 0.5 * 120 = 120. Both ends are tried because a part turned around has its far end
    // at -0.5.
    for (const platform::ModelDrawItem& item : platform::CaptureModel(*b.root).items)
        for (float z : {-0.5f, 0.5f}) farthest = std::max(farthest, (item.matrix * glm::vec4(0, 0, z, 1)).z);
    EXPECT_NEAR(farthest, 120.0f, 0.5f) << "the floor ends where the layout's track does";
}

void GateCarriesEveryTagItTakes(const std::string& name) {
    const TemplateInfo* info = TemplateLibrary::Find(name);
    // With an empty list the loop would check nothing and the test would pass, so emptiness is a
    // failure of its own.
    ASSERT_FALSE(info->acceptedTags.empty());
    for (const std::string& tag : info->acceptedTags) {
        SCOPED_TRACE(tag);
        TemplateParams params;
        params.tag = tag;
        // Built without a label first, when the gate must supply some text itself; the same params
        // then get a label for a second build, whose text must be exactly that label.
        Built b(name, params);
        EXPECT_NE(TheTrigger(*b.root, tag), nullptr) << "an item meets the gate by its trigger's tag";
        auto* label = b.root->GetComponentInChildren<platform::Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->text.empty());
        params.label = "OWN WORDS";
        Built labelled(name, params);
        EXPECT_EQ(labelled.root->GetComponentInChildren<platform::Text>()->text, "OWN WORDS");
    }
}

// A hurdle meets an item by its trigger's tag; the item then asks the trigger's parents for the hurdle.
struct HurdleRow {
    // The tag is a view, so the characters behind it must outlive the table, which lives until the
    // program ends.
    std::string_view tag;
    std::function<void(GameObject& trigger, GameObject& root)> parts;
};

// The table is built on the first call and shared afterwards. Families takes the names of the
// hurdle family from its keys, so a new hurdle template needs a row here, or the last check of the
// family test finds it in no family.
const std::map<std::string, HurdleRow>& HurdleRows() {
    static const std::map<std::string, HurdleRow> rows = {
        {"BreakSeriesHurdle", {TagsManager::breakSeriesHurdle, [](GameObject&, GameObject&) {}}},
        {"TakeAwayHurdle",
         {TagsManager::takeAwayHurdle,
          [](GameObject& trigger, GameObject& root) {
              // The search starts at the trigger and goes up, the way a meeting item finds the
              // hurdle; a component on a sibling branch would not be found.
              auto* take = trigger.GetComponentInParent<TakeawayHurdle>();
              ASSERT_NE(take, nullptr);
              EXPECT_TRUE(Within(take->handTransform, root)) << "the snatched item is held in the figure's hand";
              // Fatal, because the next line reads a component through this pointer. The same
              // order is kept for the crushed sign of the hammer.
              ASSERT_TRUE(Within(take->policeMan, root));
              auto* anim = take->policeMan->GetComponent<platform::Animator>();
              ASSERT_NE(anim, nullptr);
              EXPECT_TRUE(anim->triggers.count("Eat")) << "the figure eats what it snatched";
          }}},
        {"HammerHurdle",
         {TagsManager::destroyHurdle,
          [](GameObject& trigger, GameObject& root) {
              auto* hammer = trigger.GetComponentInParent<HammerHurdle>();
              ASSERT_NE(hammer, nullptr);
              ASSERT_TRUE(Within(hammer->crushedPNG, root));
              EXPECT_FALSE(hammer->crushedPNG->activeSelf()) << "CRUSHED! shows only when an item is crushed";
          }}},
        {"SellHurdle",
         {TagsManager::sellHurdle,
          [](GameObject& trigger, GameObject& root) {
              auto* sell = trigger.GetComponentInParent<SellHurdle>();
              ASSERT_NE(sell, nullptr);
              EXPECT_TRUE(Within(sell->soldItemPos, root));
              EXPECT_TRUE(sell->buffParticles && Within(&sell->buffParticles->gameObject(), root));
          }}},
    };
    return rows;
}

void HurdleMeetsItemsByItsTrigger(const std::string& name) {
    // The lookup throws for a name without a row; Families passes only names taken from this
    // table.
    const HurdleRow& row = HurdleRows().at(name);
    Built b(name);
    GameObject* trigger = TheTrigger(*b.root, row.tag);
    ASSERT_NE(trigger, nullptr);
    row.parts(*trigger, *b.root);
}

// The counts a layout gives the level end, and what it builds of them (at least one plate and one tile).
void LevelEndBuildsWhatItsLayoutAsks(const std::string& name) {
    // Each row pairs the numbers of a layout with the counts they must produce. The empty row pins
    // the defaults of 8 plates, 3 burnt spots and 40 tiles. The last one pins the lower limits: 0
    // plates and 0 tiles become 1 of each, and -2 burnt spots become 0.
    struct Case {
        std::map<std::string, float> numbers;
        size_t plates, burnt, tiles;
    } cases[] = {
        {{}, 8, 3, 40},
        {{{"plates", 2}, {"burntSpots", 0}, {"tiles", 5}}, 2, 0, 5},
        {{{"plates", 13}, {"burntSpots", 1}, {"tiles", 12}}, 13, 1, 12},
        {{{"plates", 0}, {"burntSpots", -2}, {"tiles", 0}}, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.plates << " plates, " << c.burnt << " burnt spots, " << c.tiles
                                        << " tiles");
        TemplateParams params;
        params.numbers = c.numbers;
        Built b(name, params);
        GameObject* finish = TheTrigger(*b.root, TagsManager::endLevel);
        ASSERT_NE(finish, nullptr);
        // The component is looked for from the finish trigger upwards, so it has to sit on the
        // trigger or on one of its ancestors.
        auto* end = finish->GetComponentInParent<EndLevel>();
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->dispersionPointsPositions.size(), c.plates);
        EXPECT_EQ(end->BurntPoints.size(), c.burnt);
        // Each spot has to lie in the tree, so that it is destroyed together with the level end.
        for (const auto* spots : {&end->dispersionPointsPositions, &end->BurntPoints})
            for (const platform::Transform* spot : *spots) EXPECT_TRUE(Within(spot, *b.root));
        EXPECT_NE(TheTrigger(*b.root, TagsManager::disperseItems), nullptr);
        EXPECT_NE(TheTrigger(*b.root, TagsManager::moneyMeter), nullptr);
        // Tiles are collected by tag alone and their colliders checked one by one, because
        // TheTrigger accepts exactly one match and a level end may have many tiles.
        const std::vector<GameObject*> tiles = Tagged(*b.root, TagsManager::moneyMeterTile);
        EXPECT_EQ(tiles.size(), c.tiles);
        for (GameObject* tile : tiles) {
            EXPECT_NE(tile->GetComponent<MoneyMeterTile>(), nullptr);
            auto* box = tile->GetComponent<platform::Collider>();
            EXPECT_TRUE(box && box->isTrigger()) << "the climbing runner pops the tiles it reaches";
        }
    }
}

// The names double as the food item family through Keys, and the types are what each built item
// must report.
const std::map<std::string, ItemType> kItemFoods = {{"PizzaItem", ItemType::PIZZA},
                                                    {"DonutItem", ItemType::DONUT},
                                                    {"HotdogItem", ItemType::HOTDOG},
                                                    {"BurgerItem", ItemType::BURGER},
                                                    {"CoffeeItem", ItemType::COFFEE}};

// The variation set goes under the coffee's cup parts, or the other foods' toppings group.
platform::Transform* SetMount(FoodItem& item) {
    // Coffee is told apart by its class, not its item type, since its mount is a field of
    // CoffeeItem.
    if (auto* coffee = dynamic_cast<CoffeeItem*>(&item)) return coffee->ingredientsParent;
    return item.parent;
}

void ItemJoinsAndWearsItsVariation(const std::string& name) {
    Built b(name);
    auto* item = b.root->GetComponent<FoodItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemType, kItemFoods.at(name));
    EXPECT_EQ(b.root->tag, TagsManager::item) << "the runner and the chain meet items by this tag";
    auto* box = b.root->GetComponent<platform::Collider>();
    EXPECT_TRUE(box && box->isTrigger());
    EXPECT_TRUE(Within(SetMount(*item), *b.root)) << "where the equipped variation's set goes";
    // The animation must be on the root itself: on a child, it would pop only a part of the item.
    EXPECT_TRUE(item->tweenAnimation && &item->tweenAnimation->gameObject() == b.root) << "the pickup pop";
    EXPECT_TRUE(item->fryParticles && Within(&item->fryParticles->gameObject(), *b.root));
}

// The catalogue's food type of each variation set and showcase it names.
std::map<std::string, ItemType> CatalogueFoods(const InGameData& cat, bool showcases) {
    // Keyed by name, so a template used by several variations appears once. That matters to the
    // family test, which counts each listed name and wants exactly one. If two foods name the same
    // template, the later one sets the type.
    std::map<std::string, ItemType> names;
    for (const InGameItem& item : cat.InGameItems)
        for (const Variation& v : item.variations)
            names[showcases ? v.shopModel.name : v.variationTemplate.name] = item.itemType;
    return names;
}

// A baked set recolours its pieces; a coffee's set is its cup, cream and cap, in that order.
void VariationSetListsItsPieces(const std::string& name, ItemType food) {
    Built b(name);
    auto* set = b.root->GetComponent<VariationIngredients>();
    ASSERT_NE(set, nullptr);
    // Coffee needs exactly three entries because its pieces are told apart by their position in
    // the list; for the other foods any number above zero will do.
    if (food == ItemType::COFFEE) {
        EXPECT_EQ(set->ingredients.size(), 3u);
    } else {
        EXPECT_FALSE(set->ingredients.empty());
    }
    for (GameObject* piece : set->ingredients) EXPECT_TRUE(Within(piece, *b.root));
}

void ShowcaseIsTheStillFoodWithItsSet(const std::string& name, ItemType food) {
    Built b(name);
    auto* item = b.root->GetComponent<FoodItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemType, food);
    // The component has to be present yet disabled: its type can still be read, while its own
    // frame code stays off.
    EXPECT_FALSE(item->enabled()) << "nothing of the food runs in the shop's preview";
    EXPECT_NE(b.root->GetComponentInChildren<VariationIngredients>(true), nullptr);
}

void ToolShowsInItsPicture(const std::string& name) {
    Built b(name);
    // One drawn item is enough, so this catches a template that builds objects but shows nothing.
    EXPECT_GT(ShownParts(*b.root), 0u) << "the shop photographs it and the runner carries it";
}

void PieceHasItsMarkers(const std::string& name) {
    Built b(name);
    auto* chunk = b.root->GetComponent<Chunk>();
    ASSERT_NE(chunk, nullptr) << "the level generator lays pieces by their Chunk";
    // The markers may be the root itself or anything below it; where they lie and how they are
    // turned is not checked here.
    EXPECT_TRUE(Within(chunk->start, *b.root));
    EXPECT_TRUE(Within(chunk->end, *b.root));
}

void StackPizzaFallsAndStacks(const std::string& name) {
    Built b(name);
    auto* rb = b.root->GetComponent<platform::Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    // The body must already be dynamic as built, without help from the stacking game.
    EXPECT_EQ(rb->bodyType(), platform::BodyType2D::Dynamic);
    EXPECT_NE(b.root->GetComponent<platform::BoxCollider2D>(), nullptr);
    EXPECT_NE(b.root->GetComponent<StackItem>(), nullptr);
    EXPECT_NE(b.root->GetComponentInChildren<platform::TweenAnimation>(), nullptr) << "the squash of the drop";
}

void StackSurfaceHoldsPizzas(const std::string& name) {
    Built b(name);
    EXPECT_NE(b.root->GetComponent<platform::BoxCollider2D>(), nullptr);
    // Only the table carries the floor tag; for the plate, nothing is asked of the tag.
    if (name == "StackTable") {
        EXPECT_EQ(b.root->tag, StackItem::floorTag) << "a pizza on it has fallen";
    }
}

// The runner rig's own test (RunnerRigTest) reaches into it; here it is built like the rest.
void RigHoldsTheRunner(const std::string& name) {
    Built b(name);
    EXPECT_NE(b.root->GetComponentInChildren<PlayerController>(), nullptr);
}

// A row of the family table: a label for the failure trace, the templates it covers, the kind they
// must all have, and the check run once for each name.
struct Family {
    const char* what;
    std::vector<std::string> names;
    TemplateKind kind;
    std::function<void(const std::string&)> check;
};

std::vector<std::string> Keys(const std::map<std::string, ItemType>& m) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : m) keys.push_back(k);
    return keys;
}

std::vector<Family> Families(const InGameData& cat) {
    // The flag picks which template of a variation is listed: false gives the sets, true the shop
    // models.
    const auto sets = CatalogueFoods(cat, false), showcases = CatalogueFoods(cat, true);
    // Hands and pans go into a plain list without removing repeats, so a template named by two
    // entries counts twice and fails the check that each belongs to one family.
    std::vector<std::string> tools;
    for (const auto* list : {&cat.inGameHands, &cat.inGamePans})
        for (const InGameHand& h : *list) tools.push_back(h.gameTemplate.name);
    std::vector<std::string> hurdles;
    for (const auto& [name, row] : HurdleRows()) hurdles.push_back(name);
    // The two lambdas copy their maps, because the locals are gone by the time a check runs.
    return {
        {"the track", {"Track"}, TemplateKind::Track, TrackRunsTheLayoutsLength},
        {"the gate", {"Gate"}, TemplateKind::Gate, GateCarriesEveryTagItTakes},
        {"hurdles", hurdles, TemplateKind::Hurdle, HurdleMeetsItemsByItsTrigger},
        {"the level end", {"LevelEnd"}, TemplateKind::LevelEnd, LevelEndBuildsWhatItsLayoutAsks},
        {"food items", Keys(kItemFoods), TemplateKind::Item, ItemJoinsAndWearsItsVariation},
        {"variation sets", Keys(sets), TemplateKind::Other,
         [sets](const std::string& n) { VariationSetListsItsPieces(n, sets.at(n)); }},
        {"shop showcases", Keys(showcases), TemplateKind::Other,
         [showcases](const std::string& n) { ShowcaseIsTheStillFoodWithItsSet(n, showcases.at(n)); }},
        {"hands and pans", tools, TemplateKind::Other, ToolShowsInItsPicture},
        {"sandbox pieces",
         {"TrackStraight", "TrackTurnLeft", "TrackTurnRight", "TrackRamp"},
         TemplateKind::Piece,
         PieceHasItsMarkers},
        {"the stacking pizza", {"StackPizza"}, TemplateKind::Other, StackPizzaFallsAndStacks},
        {"the stacking game's plate and table",
         {"StackPlate", "StackTable"},
         TemplateKind::Other,
         StackSurfaceHoldsPizzas},
        {"the plate the pizzas hang from", {"TopPlate"}, TemplateKind::Other, ToolShowsInItsPicture},
        {"the runner rig", {"RunnerRig"}, TemplateKind::Other, RigHoldsTheRunner},
    };
}

std::shared_ptr<const InGameData> ShippedCatalogue() {
    // Content is loaded once per test program. A failed load is kept as null too, so callers check
    // the result before using it.
    static const std::shared_ptr<const InGameData> cat =
        LoadContent(SNACKLINE_CONTENT_DIR, TemplateLibrary::Lookup()).catalogue;
    return cat;
}

TEST(TemplateLibrary, EveryTemplateBuildsOneTreeUnderItsParentThatRunsInABareWorldAndGoesWhole) {
    const std::vector<std::string> names = TemplateLibrary::Names();
    // A floor on the count, so that an empty or mostly empty library cannot pass by giving the
    // loop nothing to do.
    ASSERT_GE(names.size(), 60u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Built b(name);
        ASSERT_NE(b.root, nullptr);
        EXPECT_EQ(b.root->transform().parent(), &b.holder->transform());
        // The holder is the only scene root expected; a part built without a parent would make a
        // second one.
        EXPECT_EQ(b.tw.world.activeScene().roots().size(), 1u) << "nothing is built outside the tree";
        b.tw.Step(30);
        for (const auto& line : b.tw.world.log.lines()) EXPECT_FALSE(line.error) << line.text;
        b.tw.world.Destroy(b.root);
        // The step lets the destruction take effect before the objects are counted; the one left
        // is the holder.
        b.tw.Step();
        EXPECT_EQ(b.tw.world.objectCount(), 1u) << "every object it built goes with its root";
    }
}

TEST(TemplateLibrary, EachFamilyCarriesWhatItsUsersReachForAndEveryTemplateIsInOne) {
    const auto cat = ShippedCatalogue();
    ASSERT_TRUE(cat);
    std::map<std::string, int> families;
    for (const Family& f : Families(*cat)) {
        SCOPED_TRACE(f.what);
        EXPECT_FALSE(f.names.empty());
        for (const std::string& name : f.names) {
            SCOPED_TRACE(name);
            // Counted before the lookup, so the total is by mention in the table, whatever the
            // library holds.
            ++families[name];
            const TemplateInfo* info = TemplateLibrary::Find(name);
            ASSERT_NE(info, nullptr) << "named by the catalogue or the game, missing from the library";
            EXPECT_EQ(info->kind, f.kind) << "the content check reasons about layouts by the kind";
            f.check(name);
        }
    }
    // Indexing gives 0 for a name no family mentions, so a template added to the library without a
    // family fails here, and so does one listed twice.
    for (const std::string& name : TemplateLibrary::Names())
        EXPECT_EQ(families[name], 1) << name << " belongs to exactly one family of this table";
}

TEST(TemplateLibrary, ANameItLacksBuildsNothingAndSaysSo) {
    // Near misses on purpose: other capitals, a trailing space and a trailing newline show that
    // names are matched exactly, without trimming.
    for (const std::string name : {"Nope", "", "track", "Gate ", "PizzaItem\n"}) {
        SCOPED_TRACE("\"" + name + "\"");
        EXPECT_EQ(TemplateLibrary::Find(name), nullptr);
        EXPECT_FALSE(TemplateLibrary::Get(name));
        EXPECT_FALSE(TemplateLibrary::Lookup().Find(name).has_value());
        EXPECT_FALSE(TemplateLibrary::Lookup().Get(name));
        TestWorld tw;
        EXPECT_EQ(TemplateLibrary::Instantiate(tw.world, name), nullptr);
        // This world has no holder, so the count must be zero and not one.
        EXPECT_EQ(tw.world.objectCount(), 0u);
        EXPECT_TRUE(tw.LogContains("There is no template named \"" + name + "\"; nothing is built"));

        // A layout that names it anyway (the reader leaves such pieces out) still builds the rest.
        auto layout = std::make_shared<LevelLayout>();
        layout->name = "odd";
        // The unknown piece comes first, so the test also shows that it does not stop the entries
        // after it.
        layout->entries.push_back({0, name, {0, 0, 5}});
        layout->entries.push_back({1, "Track", {0, 0, 0}});
        GameObject* level = tw.world.Instantiate(TemplateLibrary::Lookup().Layout(layout));
        ASSERT_NE(level, nullptr);
        // Fatal, because the next line takes child 0. One child from two entries means that the
        // unknown one left no empty object in its place.
        ASSERT_EQ(level->transform().childCount(), 1);
        EXPECT_EQ(level->transform().GetChild(0)->gameObject().name, "Track");
    }
}

}  // namespace
