// The five food items. Each joins the chain like any Item and reacts to its own gate tags; FoodItem
// holds what they share (the equipped variation's ingredient set, feedback, colouring), and each
// class's gate operations below are where the food types differ.
#pragma once

#include <vector>

#include "game/core/GameTypes.h"
#include "game/runner/Item.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace snackline {

class AudioSystem;

// The ingredient pieces of a variation's template whose colour follows baking (burger: the first is
// retextured; coffee: cup, cream and cap, in that order).
class VariationIngredients : public platform::Component {
public:
    std::vector<platform::GameObject*> ingredients;
};

class FoodItem : public Item {
public:
    ItemType itemType = ItemType::PIZZA;
    platform::Transform* parent = nullptr;  // where the variation's ingredient set is instantiated
    platform::GameObject* ingredients = nullptr;

    // The shared contact handling first, then this food's gates by tag, then the gate event.
    void OnTriggerEnter(platform::Collider& other) final;

protected:
    // Runs the gate operations this food type has for the tag (each type's table of gates).
    virtual void ApplyGate(const std::string& tag) = 0;
    // SetItem, then the equipped variation of this food type instantiated as the new `ingredients`
    // (replacing the template's placeholder). Returns the instance's ingredient list (may be null).
    VariationIngredients* SetUpVariation(platform::Transform* under);
    // The pressing gate (punch, pierce or cut): once only; +1 and blend shape 0 of mesh set to weight.
    void Press(bool& pressed, platform::ClipRef AudioSystem::*clip, platform::SkinnedMeshRenderer* mesh, float weight);
    void Sfx(platform::ClipRef AudioSystem::*clip);
    void SauceSfx();
    void Vibrate();
    void Pop() { PopAnimation(); }
    static void SetColor(platform::GameObject* go, const platform::Color& c);
    static void SetTexture(platform::GameObject* go, const std::string& texture);
    static void Show(platform::GameObject* go, bool on) {
        if (go) go->SetActive(on);
    }
};

// Foods that burn on a second bake (pizza, hot dog, donut): their colours follow the oven.
class BakedFoodItem : public FoodItem {
public:
    platform::Color friedColor{0.85f, 0.55f, 0.25f};
    platform::Color burntColor{0.2f, 0.12f, 0.08f};
    std::vector<platform::GameObject*> colorToBeChanged;
    bool bakingApplied = false;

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
    bool punchingApplied = false, sauceApplied = false, ingredientsApplied = false;
    bool garnishingApplied = false, itemApplied = false;

    void ApplyPunching();
    void ApplySauce();
    void ApplyBake();
    void ApplyIngredients();
    void ApplyProps();
    void MakeCrustThick();
    void MakeCrustThin();

    void Start() override;
    void ApplyGate(const std::string& tag) override;
};

class BurgerItem : public FoodItem {
public:
    std::string burnedTexture = "burger_burnt";
    std::string friedTexture = "burger_fried";
    platform::SkinnedMeshRenderer* baseSkinnedMesh = nullptr;
    platform::GameObject* sauce = nullptr;
    platform::GameObject* sauce2 = nullptr;
    platform::GameObject* ingredients2 = nullptr;
    platform::GameObject* props = nullptr;
    bool punchingApplied = false, ingredientsApplied = false, bakingApplied = false;
    bool garnishingApplied = false, itemApplied = false;

    void ApplySauce();
    void ApplySauce2();
    void ApplyPunching();
    void ApplyBake();
    void ApplyIngredients();
    void ApplyIngredients2();
    void ApplyProps() {}

    void Start() override;
    void ApplyGate(const std::string& tag) override;

private:
    void Ingredients(bool second);
};

class HotdogItem : public BakedFoodItem {
public:
    platform::SkinnedMeshRenderer* baseSkinnedMesh = nullptr;
    platform::GameObject* chicken = nullptr;
    platform::GameObject* sauce = nullptr;
    platform::GameObject* sauce2 = nullptr;
    platform::GameObject* props = nullptr;
    bool punchingApplied = false, sauceApplied = false, ingredientsApplied = false;

    void ApplySauce();
    void ApplySauce2();
    void ApplyPunching();
    void ApplyBake();
    void ApplyIngredients();
    void ApplyIngredients2();
    void ApplyProps() {}

    void Start() override;
    void ApplyGate(const std::string& tag) override;

private:
    void Sauce(platform::GameObject* layer);
    void Ingredients(platform::GameObject* shown);
};

class DonutItem : public BakedFoodItem {
public:
    platform::SkinnedMeshRenderer* baseSkinnedMesh = nullptr;
    platform::GameObject* pouring = nullptr;
    platform::GameObject* props = nullptr;
    bool punchingApplied = false, sauceApplied = false, ingredientsApplied = false;
    bool garnishingApplied = false, itemApplied = false;

    void ApplySauce();
    void ApplyPunching();
    void ApplyBake();
    void ApplyIngredients();
    void ApplyProps() {}

    void Start() override;
    void ApplyGate(const std::string& tag) override;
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
    platform::ParticleSystem* steamParticles = nullptr;
    bool coffeeApplied = false;

    void PourCoffee();
    void PourMilk();
    void ApplySteam();
    void ApplyCup();
    void ApplyCream();
    void ApplyCap();

    void Start() override;
    void ApplyGate(const std::string& tag) override;
};

}  // namespace snackline
