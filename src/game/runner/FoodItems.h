// The five food items. Each joins the chain like any Item and reacts to its own gates: every food has
// a table of (gate tag, operation) in the order its gates are tested, and FoodItem's one contact
// handler walks it. FoodItem holds what they share (the equipped variation's ingredient set, the record
// of preparations, feedback, colouring); each class's gate operations are where the food types differ.
//
// Named by the game's design but read by nothing, and so left out: the garnishingApplied and
// itemApplied flags (pizza, burger, donut), the props object and the empty ApplyProps of the burger,
// hot dog and donut (their tables ignore "Props"), and the coffee's steamParticles (steaming plays the
// item's fryParticles).
#pragma once

#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/GameTypes.h"
#include "game/runner/Item.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace snackline {

class AudioSystem;
class FoodItem;

// The ingredient pieces of a variation's template whose colour follows baking (burger: the first is
// retextured; coffee: cup, cream and cap, in that order).
class VariationIngredients : public platform::Component {
public:
    std::vector<platform::GameObject*> ingredients;  // parts of the variation's own template
};

// One row of a food's gate table: a gate tag and the operation it runs on an item of that food.
struct FoodGate {
    std::string_view tag;
    void (*apply)(FoodItem&);
};

// What a food item has been through, its punchingApplied, sauceApplied, ingredientsApplied,
// bakingApplied and coffeeApplied flags; each only ever goes from false to true. The gates that need
// pressed dough read PUNCHING, a bake BAKING (a second one burns), a donut's glaze SAUCE and a
// coffee's milk COFFEE; the rest is only the record of what was done.
enum class Prep : uint8_t { PUNCHING, SAUCE, INGREDIENTS, BAKING, COFFEE };

// The plain pointers of the food items name parts of the item's own template, or of the variation set
// instantiated under it: they go with the item.
class FoodItem : public Item {
public:
    ItemType itemType = ItemType::PIZZA;
    platform::Transform* parent = nullptr;  // where the variation's ingredient set is instantiated
    platform::GameObject* ingredients = nullptr;

    // The shared contact handling first, then every row of this food's gate table with the tag, in the
    // table's order, then the gate event.
    void OnTriggerEnter(platform::Collider& other) final;
    // This food's gate table, in the order its gates are tested.
    virtual std::span<const FoodGate> Gates() const = 0;
    bool Applied(Prep p) const { return applied_.test(static_cast<size_t>(p)); }

protected:
    void Mark(Prep p) { applied_.set(static_cast<size_t>(p)); }
    // SetItem, then the equipped variation of this food type instantiated as the new `ingredients`
    // (replacing the template's placeholder). Returns the instance's ingredient list (may be null).
    VariationIngredients* SetUpVariation(platform::Transform* under);
    // The pressing gate (punch, pierce or cut): once only; +1 and blend shape 0 of mesh set to weight.
    void Press(platform::ClipRef AudioSystem::*clip, platform::SkinnedMeshRenderer* mesh, float weight);
    // The steps every sauce gate shares: a random sauce clip, `vibrations` vibrations, +2.
    void Sauce(int vibrations);
    // The steps every ingredients gate starts with: the clip, `vibrations` vibrations and the pop; then,
    // for a food that needs pressed dough, nothing more unless it is pressed. Returns whether the gate
    // went on to +5 (and marked INGREDIENTS).
    bool Toppings(int vibrations, bool needsPressed);
    // The steps every bake gate of a solid food starts with: the fry clip, the vibration, the pop and the
    // fry particles.
    void Fry();
    void Sfx(platform::ClipRef AudioSystem::*clip);
    void Vibrate();
    void Pop() { PopAnimation(); }
    static void SetColor(platform::GameObject* go, const platform::Color& c);
    static void SetTexture(platform::GameObject* go, const std::string& texture);
    static void Show(platform::GameObject* go, bool on) {
        if (go) go->SetActive(on);
    }

private:
    std::bitset<5> applied_;
};

// Foods that burn on a second bake (pizza, hot dog, donut): their colours follow the oven.
class BakedFoodItem : public FoodItem {
public:
    platform::Color friedColor{0.85f, 0.55f, 0.25f};
    platform::Color burntColor{0.2f, 0.12f, 0.08f};
    std::vector<platform::GameObject*> colorToBeChanged;

    // Sets the material colour of every object in colorToBeChanged.
    void UpdateTexture(const platform::Color& color);

protected:
    // The bake gate: feedback, then baked (+2, fried colour) or, when already baked, burnt (the cash
    // loses the whole worth, worth 0). `colored` are the base layers that take the colour too.
    void BakeOrBurn(std::initializer_list<platform::MeshRenderer*> colored);
};

class PizzaItem : public BakedFoodItem {
public:
    platform::SkinnedMeshRenderer* baseSkinnedMesh = nullptr;
    platform::SkinnedMeshRenderer* sauceSkinnedMesh = nullptr;
    platform::GameObject* pizzaSaver = nullptr;

    void ApplyPunching();
    void ApplySauce();
    void ApplyBake();
    void ApplyIngredients();
    void ApplyProps();
    void MakeCrustThick();
    void MakeCrustThin();

    void Start() override;
    std::span<const FoodGate> Gates() const override;

private:
    void Crust(int blendShape);
};

class BurgerItem : public FoodItem {
public:
    std::string burnedTexture = "burger_burnt";
    std::string friedTexture = "burger_fried";
    platform::SkinnedMeshRenderer* baseSkinnedMesh = nullptr;
    platform::GameObject* sauce = nullptr;
    platform::GameObject* sauce2 = nullptr;
    platform::GameObject* ingredients2 = nullptr;

    void ApplySauce();
    void ApplySauce2();
    void ApplyPunching();
    void ApplyBake();
    void ApplyIngredients();
    void ApplyIngredients2();

    void Start() override;
    std::span<const FoodGate> Gates() const override;

private:
    void SauceLayer(platform::GameObject* layer, int vibrations);
    void Ingredients(bool second);
};

class HotdogItem : public BakedFoodItem {
public:
    platform::SkinnedMeshRenderer* baseSkinnedMesh = nullptr;
    platform::GameObject* chicken = nullptr;
    platform::GameObject* sauce = nullptr;
    platform::GameObject* sauce2 = nullptr;

    void ApplySauce();
    void ApplySauce2();
    void ApplyPunching();
    void ApplyBake();
    void ApplyIngredients();
    void ApplyIngredients2();

    void Start() override;
    std::span<const FoodGate> Gates() const override;

private:
    void SauceLayer(platform::GameObject* layer);
    void Ingredients(platform::GameObject* shown);
};

class DonutItem : public BakedFoodItem {
public:
    platform::SkinnedMeshRenderer* baseSkinnedMesh = nullptr;
    platform::GameObject* pouring = nullptr;

    void ApplySauce();
    void ApplyPunching();
    void ApplyBake();
    void ApplyIngredients();

    void Start() override;
    std::span<const FoodGate> Gates() const override;
};

class CoffeeItem : public FoodItem {
public:
    platform::Transform* ingredientsParent = nullptr;
    platform::GameObject* initialCup = nullptr;
    platform::GameObject* liquid = nullptr;
    platform::GameObject* cup = nullptr;
    platform::GameObject* cream = nullptr;
    platform::GameObject* cap = nullptr;
    platform::Color coffeeColor{0.35f, 0.2f, 0.1f};
    platform::Color milkColor{0.97f, 0.96f, 0.92f};
    platform::Color coffeeAndMilkColor{0.72f, 0.55f, 0.38f};

    void PourCoffee();
    void PourMilk();
    void ApplySteam();
    void ApplyCup();
    void ApplyCream();
    void ApplyCap();

    void Start() override;
    std::span<const FoodGate> Gates() const override;
};

}  // namespace snackline
