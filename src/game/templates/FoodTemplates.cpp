// Food item templates and the ingredient sets of every variation. An item template builds the base
// food with its preparation layers hidden or unshaped; the equipped variation's set is added when the
// item first runs.
#include <cmath>
#include <functional>

#include "game/core/TagsManager.h"
#include "game/runner/FoodItems.h"
#include "game/templates/Build.h"
#include "game/templates/TemplateLibrary.h"

namespace snackline {

using namespace build;
using platform::World;

namespace {

const Color kDough = Color::Hex(0xF3D9A4);
const Color kTomato = Color::Hex(0xE0321E);
const Color kCheese = Color::Hex(0xFFE38A);
const Color kBun = Color::Hex(0xE9A44C);
const Color kBunPale = Color::Hex(0xF2C27B);

// Shared by every item: tag, trigger, pop, fry particles.
template <class T>
T* ItemRoot(World& w, Transform* parent, const std::string& name, GameObject*& root) {
    // The new object is handed back through `root` while the typed component is the return value,
    // so callers may declare `root` uninitialised: it is assigned here before anything reads it.
    root = w.CreateObject(name, parent);
    root->tag = TagsManager::item;
    auto* box = root->AddComponent<platform::BoxCollider>();
    box->SetTrigger(true);
    // With a centre at 0.6 and a height of 1.2, the box runs from y = 0 to y = 1.2, so its
    // underside sits at the item's origin. Moving one value without the other lifts or sinks the
    // trigger.
    box->SetCenter(Vector3(0, 0.6f, 0));
    box->SetSize(Vector3(1.6f, 1.2f, 1.6f));
    T* item = root->AddComponent<T>();
    // T must offer `tweenAnimation` and `fryParticles`. Fields that belong to one food only are
    // filled in by that food's own builder after this returns.
    item->tweenAnimation = Pop(root);
    item->fryParticles = Burst(w, &root->transform(), "FryParticles", Color::Hex(0xFF8A1E), Vector3(0, 0.6f, 0));
    return item;
}

// Stacks the pizza from the origin upwards: dough at 0.12, sauce at 0.22, toppings at 0.26, saver
// at 0.3. The template parameters are ignored, which is why the showcase can pass an empty set.
GameObject* BuildPizza(World& w, Transform* parent, const TemplateParams&) {
    GameObject* root;
    auto* item = ItemRoot<PizzaItem>(w, parent, "PizzaItem", root);
    item->itemType = ItemType::PIZZA;
    auto* dough = MorphPart(w, &root->transform(), "Dough", PrimitiveType::Sphere, kDough, Vector3(0, 0.12f, 0),
                            Vector3(1.4f, 0.16f, 1.4f));
    // The shape's scale reads as factors on the part's own size: 0.5 x 1.4 = 0.7 wide and 4.2 x
    // 0.16 = 0.67 high, close to a ball, which the offset raises by 0.25. With no shape weighted,
    // the dough is the flat 1.4 disc.
    AddShape(dough, "Unpressed", Vector3(0.5f, 4.2f, 0.5f), Vector3(0, 0.25f, 0));
    AddShape(dough, "ThinCrust", Vector3(1.1f, 0.6f, 1.1f));
    AddShape(dough, "ThickCrust", Vector3(1.0f, 1.9f, 1.0f), Vector3(0, 0.05f, 0));
    item->baseSkinnedMesh = dough;
    auto* sauce = MorphPart(w, &root->transform(), "Sauce", PrimitiveType::Cylinder, kTomato, Vector3(0, 0.22f, 0),
                            Vector3(0.25f, 0.04f, 0.25f));
    // This is the sauce's only shape, so it has index 0, and the pizza's showcase entry sets its
    // weight by that number. Adding another shape before it would make the showcase drive the
    // wrong one. At full weight the 0.25 blob becomes 5 x 0.25 = 1.25 wide, just inside the 1.4
    // dough.
    AddShape(sauce, "Spread", Vector3(5.0f, 1.0f, 5.0f));
    sauce->gameObject().SetActive(false);
    item->sauceSkinnedMesh = sauce;
    // `parent` is the mount point for the variation's set, as BuildShowcase uses it. Pieces placed
    // at y = 0 in a set therefore land at 0.26 on the pizza, above the sauce.
    item->parent = &Group(w, &root->transform(), "Toppings", Vector3(0, 0.26f, 0))->transform();
    GameObject* saver = Group(w, &root->transform(), "PizzaSaver", Vector3(0, 0.3f, 0));
    Part(w, &saver->transform(), "Top", PrimitiveType::Cylinder, Color::Hex(0xFFFFFF), Vector3(0, 0.12f, 0),
         Vector3(0.3f, 0.04f, 0.3f));
    Part(w, &saver->transform(), "Leg", PrimitiveType::Cylinder, Color::Hex(0xFFFFFF), Vector3(0, 0.05f, 0),
         Vector3(0.06f, 0.14f, 0.06f));
    item->pizzaSaver = saver;
    // Only the dough is listed for recolouring; the sauce and the toppings are left out and keep
    // their own colours.
    item->colorToBeChanged.push_back(&dough->gameObject());
    return root;
}

// Both sauces are left active and the top bun starts in its unpressed form, so the burger's
// showcase entry has nothing to finish.
GameObject* BuildBurger(World& w, Transform* parent, const TemplateParams&) {
    GameObject* root;
    auto* item = ItemRoot<BurgerItem>(w, parent, "BurgerItem", root);
    item->itemType = ItemType::BURGER;
    Part(w, &root->transform(), "BottomBun", PrimitiveType::Cylinder, kBun, Vector3(0, 0.12f, 0),
         Vector3(1.3f, 0.24f, 1.3f));
    auto* top = MorphPart(w, &root->transform(), "TopBun", PrimitiveType::Sphere, kBun, Vector3(0, 0.85f, 0),
                          Vector3(1.35f, 0.7f, 1.35f));
    // The pressed bun is wider (1.08 x 1.35 = 1.46) and flatter (0.62 x 0.7 = 0.43), and the
    // offset lowers its centre from 0.85 to 0.73 so that it settles towards the filling.
    AddShape(top, "Pressed", Vector3(1.08f, 0.62f, 1.08f), Vector3(0, -0.12f, 0));
    item->baseSkinnedMesh = top;
    item->sauce = Part(w, &root->transform(), "Ketchup", PrimitiveType::Cylinder, kTomato, Vector3(0, 0.27f, 0),
                       Vector3(1.25f, 0.05f, 1.25f));
    item->sauce2 = Part(w, &root->transform(), "Mustard", PrimitiveType::Cylinder, Color::Hex(0xF7C31A),
                        Vector3(0, 0.31f, 0), Vector3(1.15f, 0.05f, 1.15f));
    // The filling starts at 0.34, just above the mustard at 0.31. The heights in the burger sets
    // are relative to this point: a patty at 0.05 ends up at 0.39 in the item.
    item->parent = &Group(w, &root->transform(), "Filling", Vector3(0, 0.34f, 0))->transform();
    return root;
}

// The chicken and both sauces are built in place but inactive, so showing a layer later takes one
// SetActive call on the object kept in the item's field.
GameObject* BuildHotdog(World& w, Transform* parent, const TemplateParams&) {
    GameObject* root;
    auto* item = ItemRoot<HotdogItem>(w, parent, "HotdogItem", root);
    item->itemType = ItemType::HOTDOG;
    auto* bun = MorphPart(w, &root->transform(), "Bun", PrimitiveType::Capsule, kBunPale, Vector3(0, 0.3f, 0),
                          Vector3(0.7f, 0.45f, 1.6f));
    AddShape(bun, "Uncut", Vector3(0.85f, 1.3f, 1.0f), Vector3(0, 0.06f, 0));
    item->baseSkinnedMesh = bun;
    GameObject* sausage = Part(w, &root->transform(), "Sausage", PrimitiveType::Capsule, Color::Hex(0xB5472A),
                               Vector3(0, 0.5f, 0), Vector3(0.32f, 0.3f, 1.8f));
    item->colorToBeChanged.push_back(sausage);
    GameObject* chicken = Group(w, &root->transform(), "Chicken", Vector3(0, 0.66f, 0));
    // The strips lie along the bun at z = -0.6, -0.2, 0.2 and 0.6, turned by -20, 20, -20 and 20
    // degrees. They share one group, so hiding the group hides all four.
    for (int i = 0; i < 4; ++i)
        Part(w, &chicken->transform(), "Strip", PrimitiveType::Cube, Color::Hex(0xD9A066),
             Vector3(0, 0, -0.6f + 0.4f * i), Vector3(0.35f, 0.1f, 0.22f), Vector3(0, 20.0f * (i % 2 ? 1 : -1), 0));
    chicken->SetActive(false);
    item->chicken = chicken;
    // Ketchup and mustard run side by side at x = -0.06 and 0.06. Each is 0.08 wide, which leaves
    // a gap of 0.04 between the two lines.
    item->sauce = Part(w, &root->transform(), "Ketchup", PrimitiveType::Capsule, kTomato, Vector3(-0.06f, 0.68f, 0),
                       Vector3(0.08f, 0.06f, 1.6f));
    item->sauce->SetActive(false);
    item->sauce2 = Part(w, &root->transform(), "Mustard", PrimitiveType::Capsule, Color::Hex(0xF7C31A),
                        Vector3(0.06f, 0.7f, 0), Vector3(0.08f, 0.06f, 1.6f));
    item->sauce2->SetActive(false);
    item->parent = &Group(w, &root->transform(), "Toppings", Vector3(0, 0.72f, 0))->transform();
    return root;
}

// The glaze is active from the start and the ring's unweighted form is already the finished donut,
// so its showcase entry does nothing further. Only the ring goes into the recolour list, not the
// glaze.
GameObject* BuildDonut(World& w, Transform* parent, const TemplateParams&) {
    GameObject* root;
    auto* item = ItemRoot<DonutItem>(w, parent, "DonutItem", root);
    item->itemType = ItemType::DONUT;
    auto* ring = MorphPart(w, &root->transform(), "Dough", PrimitiveType::Torus, Color::Hex(0xF0C27D),
                           Vector3(0, 0.3f, 0), Vector3(1.4f, 0.5f, 1.4f));
    AddShape(ring, "Unpierced", Vector3(0.75f, 1.5f, 0.75f), Vector3(0, 0.1f, 0));
    item->baseSkinnedMesh = ring;
    item->colorToBeChanged.push_back(&ring->gameObject());
    item->pouring = Part(w, &root->transform(), "Glaze", PrimitiveType::Torus, Color::Hex(0xFF7FB4),
                         Vector3(0, 0.46f, 0), Vector3(1.42f, 0.28f, 1.42f));
    item->parent = &Group(w, &root->transform(), "Toppings", Vector3(0, 0.6f, 0))->transform();
    return root;
}

// Coffee differs from the other foods: its set hangs under `ingredientsParent`, and this builder
// leaves `parent` alone. Code that mounts a set has to tell the two apart, as BuildShowcase does
// with its cast.
GameObject* BuildCoffee(World& w, Transform* parent, const TemplateParams&) {
    GameObject* root;
    auto* item = ItemRoot<CoffeeItem>(w, parent, "CoffeeItem", root);
    item->itemType = ItemType::COFFEE;
    item->initialCup = Part(w, &root->transform(), "PaperCup", PrimitiveType::Cylinder, Color::Hex(0xF8F4EC),
                            Vector3(0, 0.55f, 0), Vector3(0.8f, 1.1f, 0.8f));
    item->liquid = Part(w, &root->transform(), "Liquid", PrimitiveType::Cylinder, Color::Hex(0x6B3E1F),
                        Vector3(0, 1.08f, 0), Vector3(0.7f, 0.05f, 0.7f));
    // The group sits at the item's origin because a coffee set brings a whole cup of its own,
    // measured from the ground up like the paper cup, rather than pieces laid on top of a base.
    item->ingredientsParent = &Group(w, &root->transform(), "CupParts", Vector3(0, 0, 0))->transform();
    return root;
}

// ---- variations: each set lists the pieces that follow baking (or, for coffee, cup, cream, cap).

using SetBuilder = std::function<void(World&, Transform*, VariationIngredients*)>;

// Creates the set's root and runs `fill` at once. `fill` must parent its pieces to the transform
// it receives and push each one into `ingredients`; a piece that is only parented would be visible
// but absent from the list.
GameObject* VariationSet(World& w, Transform* parent, const std::string& name, const SetBuilder& fill) {
    GameObject* root = w.CreateObject(name, parent);
    auto* vi = root->AddComponent<VariationIngredients>();
    fill(w, &root->transform(), vi);
    return root;
}

void Scatter(World& w, Transform* t, VariationIngredients* vi, PrimitiveType mesh, Color c, Vector3 size, int n,
             float radius, float y = 0.0f) {
    // Lays n pieces in a ring around the set's origin without any randomness, so a variation looks
    // the same each time it is built. With n = 0 the loop does not run, so the division below is
    // never reached.
    for (int i = 0; i < n; ++i) {
        // Even steps around the circle plus a nudge of 0, 0.4 or 0.8 radians break up the regular
        // spacing. The cast matters: integer i / n would be 0 for every piece.
        const float a = 6.2831853f * (static_cast<float>(i) / n) + 0.4f * (i % 3);
        // Odd pieces are pulled in to 55% of the radius, giving an inner and an outer ring. For n
        // = 6 and radius 0.45, piece 1 has angle 1.047 + 0.4 = 1.447 and r = 0.2475, so it lands
        // near x = 0.03, z = 0.25.
        const float r = radius * (i % 2 ? 0.55f : 1.0f);
        vi->ingredients.push_back(
            Part(w, t, "Piece", mesh, c, Vector3(r * std::cos(a), y, r * std::sin(a)), size, Vector3(0, 37.0f * i, 0)));
    }
}

// One row of the variation table. The name is both the template's key and, through its leading
// word, the link to the food it belongs to, so it has to start with one of the prefixes in
// kShowcases to get a showcase.
struct VariationDef {
    const char* name;
    SetBuilder fill;
};

// The list is built on the first call and then shared by reference. The builders capture nothing;
// all they need arrives as arguments.
const std::vector<VariationDef>& Variations() {
    static const std::vector<VariationDef> defs = {
        {"PizzaMargherita",
         [](World& w, Transform* t, VariationIngredients* vi) {
             Scatter(w, t, vi, PrimitiveType::Disc, Color::Hex(0xFFF6D8), Vector3(0.3f, 0.05f, 0.3f), 6, 0.45f);
             // The second scatter is raised by 0.03 so that its discs do not lie in the same plane
             // as the first. Its pieces also follow the first six in `ingredients`.
             Scatter(w, t, vi, PrimitiveType::Disc, Color::Hex(0x2E9E3A), Vector3(0.18f, 0.04f, 0.1f), 4, 0.3f, 0.03f);
         }},
        {"PizzaPepperoni",
         [](World& w, Transform* t, VariationIngredients* vi) {
             Scatter(w, t, vi, PrimitiveType::Disc, Color::Hex(0xB3261E), Vector3(0.28f, 0.05f, 0.28f), 8, 0.45f);
         }},
        {"PizzaVeggie",
         [](World& w, Transform* t, VariationIngredients* vi) {
             Scatter(w, t, vi, PrimitiveType::Cube, Color::Hex(0x3FAE49), Vector3(0.14f, 0.08f, 0.14f), 5, 0.45f);
             Scatter(w, t, vi, PrimitiveType::Cube, Color::Hex(0xF6C026), Vector3(0.14f, 0.08f, 0.14f), 5, 0.35f,
                     0.02f);
             Scatter(w, t, vi, PrimitiveType::Torus, Color::Hex(0x7B3FA0), Vector3(0.2f, 0.05f, 0.2f), 3, 0.25f, 0.03f);
         }},
        {"PizzaHawaiian",
         [](World& w, Transform* t, VariationIngredients* vi) {
             Scatter(w, t, vi, PrimitiveType::Cube, Color::Hex(0xFFD84A), Vector3(0.18f, 0.08f, 0.12f), 7, 0.45f);
             Scatter(w, t, vi, PrimitiveType::Disc, Color::Hex(0xF29CA3), Vector3(0.25f, 0.05f, 0.25f), 4, 0.3f, 0.02f);
         }},
        {"DonutSprinkles",
         [](World& w, Transform* t, VariationIngredients* vi) {
             const Color c[] = {Color::Hex(0xFF4D4D), Color::Hex(0x4DA6FF), Color::Hex(0xFFE14D), Color::Hex(0x7DFF7A)};
             for (int k = 0; k < 4; ++k)
                 Scatter(w, t, vi, PrimitiveType::Capsule, c[k], Vector3(0.05f, 0.04f, 0.16f), 3, 0.5f, 0.01f * k);
         }},
        {"DonutChocolate",
         [](World& w, Transform* t, VariationIngredients* vi) {
             Scatter(w, t, vi, PrimitiveType::Cube, Color::Hex(0x4A2A14), Vector3(0.12f, 0.06f, 0.12f), 8, 0.5f);
         }},
        {"DonutRainbow",
         [](World& w, Transform* t, VariationIngredients* vi) {
             const Color c[] = {Color::Hex(0xFF3B30), Color::Hex(0xFF9500), Color::Hex(0xFFCC00),
                                Color::Hex(0x34C759), Color::Hex(0x007AFF), Color::Hex(0xAF52DE)};
             for (int k = 0; k < 6; ++k)
                 Scatter(w, t, vi, PrimitiveType::Sphere, c[k], Vector3(0.09f), 2, 0.5f, 0.01f * k);
         }},
        {"DonutBerry",
         [](World& w, Transform* t, VariationIngredients* vi) {
             Scatter(w, t, vi, PrimitiveType::Sphere, Color::Hex(0x5B2A86), Vector3(0.16f), 6, 0.5f);
             Scatter(w, t, vi, PrimitiveType::Sphere, Color::Hex(0xD7263D), Vector3(0.14f), 4, 0.45f, 0.02f);
         }},
        {"HotdogOnions",
         [](World& w, Transform* t, VariationIngredients* vi) {
             Scatter(w, t, vi, PrimitiveType::Torus, Color::Hex(0xF4E7C5), Vector3(0.2f, 0.06f, 0.2f), 5, 0.3f);
         }},
        {"HotdogPickles",
         [](World& w, Transform* t, VariationIngredients* vi) {
             Scatter(w, t, vi, PrimitiveType::Disc, Color::Hex(0x6B8E23), Vector3(0.22f, 0.05f, 0.22f), 5, 0.3f);
         }},
        {"HotdogJalapeno",
         [](World& w, Transform* t, VariationIngredients* vi) {
             Scatter(w, t, vi, PrimitiveType::Torus, Color::Hex(0x2F8F2F), Vector3(0.16f, 0.06f, 0.16f), 6, 0.3f);
         }},
        {"HotdogCheese",
         [](World& w, Transform* t, VariationIngredients* vi) {
             // A single strip along the bun in place of scattered pieces, so this set has just one
             // ingredient.
             vi->ingredients.push_back(Part(w, t, "CheeseSauce", PrimitiveType::Capsule, kCheese, Vector3(0, 0, 0),
                                            Vector3(0.3f, 0.08f, 1.5f)));
         }},
        {"BurgerClassic",
         [](World& w, Transform* t, VariationIngredients* vi) {
             // Burger sets are listed from the bottom up. The patty is 0.22 thick around 0.05, so
             // its top is at 0.16, and the lettuce at 0.2 starts just above it at 0.175.
             vi->ingredients.push_back(Part(w, t, "Patty", PrimitiveType::Cylinder, Color::Hex(0x7A4A2A),
                                            Vector3(0, 0.05f, 0), Vector3(1.3f, 0.22f, 1.3f)));
             vi->ingredients.push_back(Part(w, t, "Lettuce", PrimitiveType::Cylinder, Color::Hex(0x5DBB3F),
                                            Vector3(0, 0.2f, 0), Vector3(1.45f, 0.05f, 1.45f)));
         }},
        {"BurgerCheese",
         [](World& w, Transform* t, VariationIngredients* vi) {
             vi->ingredients.push_back(Part(w, t, "Patty", PrimitiveType::Cylinder, Color::Hex(0x7A4A2A),
                                            Vector3(0, 0.05f, 0), Vector3(1.3f, 0.22f, 1.3f)));
             // The square slice reaches 0.92 from the centre at its corners, past the patty's
             // radius of 0.65. The 45 degree turn points those corners along the x and z axes.
             vi->ingredients.push_back(Part(w, t, "Cheese", PrimitiveType::Cube, Color::Hex(0xFFC21A),
                                            Vector3(0, 0.2f, 0), Vector3(1.3f, 0.05f, 1.3f), Vector3(0, 45, 0)));
         }},
        {"BurgerBacon",
         [](World& w, Transform* t, VariationIngredients* vi) {
             vi->ingredients.push_back(Part(w, t, "Patty", PrimitiveType::Cylinder, Color::Hex(0x7A4A2A),
                                            Vector3(0, 0.05f, 0), Vector3(1.3f, 0.22f, 1.3f)));
             // Strips at z = -0.4, 0 and 0.4, each 0.25 deep, leave gaps of 0.15. Each strip is an
             // ingredient of its own, so this set has four entries.
             for (int i = 0; i < 3; ++i)
                 vi->ingredients.push_back(Part(w, t, "Bacon", PrimitiveType::Cube, Color::Hex(0xC0504D),
                                                Vector3(0, 0.2f, -0.4f + 0.4f * i), Vector3(1.4f, 0.05f, 0.25f)));
         }},
        {"BurgerDouble",
         [](World& w, Transform* t, VariationIngredients* vi) {
             vi->ingredients.push_back(Part(w, t, "Patty", PrimitiveType::Cylinder, Color::Hex(0x7A4A2A),
                                            Vector3(0, 0.05f, 0), Vector3(1.3f, 0.22f, 1.3f)));
             // The cheese sits slightly lower than in the single cheeseburger to fit between the
             // patties: the lower one ends at 0.16 and the upper one, centred at 0.32, begins at
             // 0.21. Changing one height means checking its neighbours.
             vi->ingredients.push_back(Part(w, t, "Cheese", PrimitiveType::Cube, Color::Hex(0xFFC21A),
                                            Vector3(0, 0.19f, 0), Vector3(1.3f, 0.05f, 1.3f), Vector3(0, 45, 0)));
             vi->ingredients.push_back(Part(w, t, "Patty2", PrimitiveType::Cylinder, Color::Hex(0x6A3A1E),
                                            Vector3(0, 0.32f, 0), Vector3(1.3f, 0.22f, 1.3f)));
         }},
    };
    return defs;
}

// Coffee sets: cup, cream, cap, in that order.
GameObject* CoffeeSet(World& w, Transform* parent, const std::string& name, Color sleeve, Color cream, Color cap) {
    // Colours are captured by value, while the world and the set's transform come in as `ww` and
    // `t`. Pieces must hang under `t`, the new set's root, and not under `parent`.
    return VariationSet(w, parent, name, [=](World& ww, Transform* t, VariationIngredients* vi) {
        // Body and sleeve are grouped so that the cup counts as one ingredient; the cream below is
        // grouped for the same reason. The three entries depend on this, since pushing the parts
        // singly would shift the position of the cream and the cap.
        GameObject* cup = Group(ww, t, "Cup");
        Part(ww, &cup->transform(), "Body", PrimitiveType::Cylinder, Color::Hex(0xFFFFFF), Vector3(0, 0.55f, 0),
             Vector3(0.82f, 1.1f, 0.82f));
        // At 0.86 the sleeve is a little wider than the 0.82 body, so it shows around the cup and
        // is not buried inside it.
        Part(ww, &cup->transform(), "Sleeve", PrimitiveType::Cylinder, sleeve, Vector3(0, 0.5f, 0),
             Vector3(0.86f, 0.4f, 0.86f));
        vi->ingredients.push_back(cup);
        GameObject* whipped = Group(ww, t, "Cream");
        Part(ww, &whipped->transform(), "Swirl", PrimitiveType::Sphere, cream, Vector3(0, 1.18f, 0),
             Vector3(0.7f, 0.4f, 0.7f));
        Part(ww, &whipped->transform(), "Tip", PrimitiveType::Cone, cream, Vector3(0, 1.42f, 0),
             Vector3(0.35f, 0.3f, 0.35f));
        vi->ingredients.push_back(whipped);
        vi->ingredients.push_back(
            Part(ww, t, "Cap", PrimitiveType::Cylinder, cap, Vector3(0, 1.2f, 0), Vector3(0.9f, 0.12f, 0.9f)));
    });
}

// ---- the shop's showcase: the item as the run builds it with its variation set under it and every
// layer a full run adds on show; its behaviour is switched off, so nothing in it runs in the preview.

using ItemBuilder = GameObject* (*)(World&, Transform*, const TemplateParams&);

// Ties a food's name prefix to its builder and its final touches. `finish` casts the item down
// without a check, so both functions in a row must be for the same food. It is a plain function
// pointer, so its lambda cannot capture anything.
struct FoodShowcase {
    const char* prefix;  // the variations of this food are named after it
    ItemBuilder build;
    void (*finish)(FoodItem&);
};

const FoodShowcase kShowcases[] = {
    {"Pizza", BuildPizza,
     [](FoodItem& f) {
         auto& pizza = static_cast<PizzaItem&>(f);
         if (pizza.sauceSkinnedMesh) {
             pizza.sauceSkinnedMesh->gameObject().SetActive(true);
             // Full weight on shape 0, "Spread", turns the small blob into the finished sauce
             // layer. Activating the object alone would show only the blob.
             pizza.sauceSkinnedMesh->SetBlendShapeWeight(0, 100);
         }
         if (pizza.pizzaSaver) pizza.pizzaSaver->SetActive(false);
     }},
    {"Donut", BuildDonut, [](FoodItem&) {}},
    {"Hotdog", BuildHotdog,
     [](FoodItem& f) {
         auto& hotdog = static_cast<HotdogItem&>(f);
         for (GameObject* layer : {hotdog.sauce, hotdog.sauce2})
             if (layer) layer->SetActive(true);
     }},
    {"Burger", BuildBurger, [](FoodItem&) {}},
    {"Coffee", BuildCoffee,
     [](FoodItem& f) {
         auto& coffee = static_cast<CoffeeItem&>(f);
         // The set brings its own cup at the same place and height as the paper cup, so the paper
         // one is hidden to keep the two from overlapping.
         if (coffee.initialCup) coffee.initialCup->SetActive(false);
     }},
};

const FoodShowcase* ShowcaseFor(const std::string& variation) {
    // rfind with position 0 can match only at the very start, so this is a "starts with" test:
    // "PizzaVeggie" finds the pizza row, while a name with "Pizza" further in would not. No prefix
    // begins another, so the order of the rows does not affect the result.
    for (const FoodShowcase& s : kShowcases)
        if (variation.rfind(s.prefix, 0) == 0) return &s;
    return nullptr;
}

// `set` builds the variation's ingredient set under the transform it is given.
GameObject* BuildShowcase(World& w, Transform* parent, const FoodShowcase& food, const std::string& name,
                          const std::function<void(Transform*)>& set) {
    // Order of work: build the base food, mount the set, apply the finishing touches, then switch
    // off the item and its collider. The caller gets the root even when no FoodItem is found, but
    // then without a set or finish.
    GameObject* root = food.build(w, parent, {});
    root->name = name + "Showcase";
    auto* item = root->GetComponent<FoodItem>();
    if (!item) return root;
    auto* coffee = dynamic_cast<CoffeeItem*>(item);
    // Picks the mount point: the cup group for coffee, the toppings or filling group for the rest.
    // If it is null the set is skipped and the base food is still finished.
    Transform* under = coffee ? coffee->ingredientsParent : item->parent;
    if (under) set(under);
    food.finish(*item);
    item->SetEnabled(false);
    // The collider is a component of its own, so disabling the item does not turn it off. Left on,
    // the preview would remain a trigger carrying the item tag.
    if (auto* box = root->GetComponent<platform::BoxCollider>()) box->SetEnabled(false);
    return root;
}

// Adds "<name>Showcase" to the table next to the plain set. A name that matches no food prefix
// adds nothing and raises no error.
void RegisterShowcase(std::map<std::string, TemplateInfo>& table, const std::string& name,
                      std::function<void(World&, Transform*)> set) {
    const FoodShowcase* food = ShowcaseFor(name);
    if (!food) return;
    // This lambda runs long after the function has returned, so `name` and `set` are copied.
    // `food` can stay a pointer because it refers to the static kShowcases array. The inner lambda
    // may capture by reference, since BuildShowcase calls it before returning.
    table[name + "Showcase"] = {[food, name, set](World& w, Transform* parent, const TemplateParams&) {
                                    return BuildShowcase(w, parent, *food, name,
                                                         [&](Transform* under) { set(w, under); });
                                },
                                {}};
}

}  // namespace

// Fills the table with the base items first, then a set and a showcase for each variation.
// Assignment through [] replaces an entry that already has the same key, so names must be unique
// across foods.
void RegisterItemTemplates(std::map<std::string, TemplateInfo>& table) {
    table["PizzaItem"] = {BuildPizza, {}, TemplateKind::Item};
    table["BurgerItem"] = {BuildBurger, {}, TemplateKind::Item};
    table["HotdogItem"] = {BuildHotdog, {}, TemplateKind::Item};
    table["DonutItem"] = {BuildDonut, {}, TemplateKind::Item};
    table["CoffeeItem"] = {BuildCoffee, {}, TemplateKind::Item};
    for (const VariationDef& def : Variations()) {
        // Name and builder are copied into locals so that the stored lambdas own what they need
        // and do not refer to the loop variable.
        const std::string name = def.name;
        SetBuilder fill = def.fill;
        table[name] = {[name, fill](World& w, Transform* parent, const TemplateParams&) {
                           return VariationSet(w, parent, name, fill);
                       },
                       {}};
        // The same `fill` serves both entries: the plain template parents the set wherever the
        // caller asks, the showcase under the food's mount point. The returned root is not needed
        // here, as the set is already attached.
        RegisterShowcase(table, name, [name, fill](World& w, Transform* t) { VariationSet(w, t, name, fill); });
    }
    // Coffee variations differ only in three colours, so they are rows of hex values passed to one
    // shared builder instead of separate entries in Variations().
    struct CoffeeDef {
        const char* name;
        uint32_t sleeve, cream, cap;
    };
    for (const CoffeeDef& c : {CoffeeDef{"CoffeeLatte", 0xC9A27E, 0xFFFDF5, 0xFFFFFF},
                               CoffeeDef{"CoffeeMocha", 0x6B3E1F, 0xF5E6D3, 0x3B2314},
                               CoffeeDef{"CoffeeCaramel", 0xE39B3B, 0xFFF4DE, 0xF2C14E},
                               CoffeeDef{"CoffeeMint", 0x56C596, 0xEFFFF6, 0x2E8B57}}) {
        const std::string name = c.name;
        // The colours are converted before the lambdas are made, so these capture finished values
        // and not `c`, whose list is gone once the loop ends.
        const Color sleeve = Color::Hex(c.sleeve), cream = Color::Hex(c.cream), cap = Color::Hex(c.cap);
        table[name] = {[=](World& w, Transform* parent, const TemplateParams&) {
                           return CoffeeSet(w, parent, name, sleeve, cream, cap);
                       },
                       {}};
        RegisterShowcase(table, name, [=](World& w, Transform* t) { CoffeeSet(w, t, name, sleeve, cream, cap); });
    }
}

}  // namespace snackline
