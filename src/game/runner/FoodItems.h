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

protected:
    // SetItem, then the equipped variation of this food type instantiated as the new `ingredients`
    // (replacing the template's placeholder). Returns the instance's ingredient list (may be null).
    VariationIngredients* SetUpVariation(platform::Transform* under);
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

class PizzaItem : public FoodItem {
public:
    platform::SkinnedMeshRenderer* baseSkinnedMesh = nullptr;
    platform::SkinnedMeshRenderer* sauceSkinnedMesh = nullptr;
    platform::GameObject* pizzaSaver = nullptr;
    platform::Color friedColor{0.85f, 0.55f, 0.25f};
    platform::Color burntColor{0.2f, 0.12f, 0.08f};
    std::vector<platform::GameObject*> colorToBeChanged;
    bool punchingApplied = false, sauceApplied = false, ingredientsApplied = false, bakingApplied = false;
    bool garnishingApplied = false, itemApplied = false;

    void ApplyPunching();
    void ApplySauce();
    void ApplyBake();
    void ApplyIngredients();
    void ApplyProps();
    void MakeCrustThick();
    void MakeCrustThin();
    void UpdateTexture(const platform::Color& color);

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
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
    void OnTriggerEnter(platform::Collider& other) override;

private:
    void Ingredients(bool second);
};

class HotdogItem : public FoodItem {
public:
    platform::SkinnedMeshRenderer* baseSkinnedMesh = nullptr;
    platform::GameObject* chicken = nullptr;
    platform::GameObject* sauce = nullptr;
    platform::GameObject* sauce2 = nullptr;
    platform::GameObject* props = nullptr;
    platform::Color friedColor{0.8f, 0.45f, 0.2f};
    platform::Color burntColor{0.2f, 0.1f, 0.06f};
    std::vector<platform::GameObject*> colorToBeChanged;
    bool punchingApplied = false, sauceApplied = false, ingredientsApplied = false, bakingApplied = false;

    void ApplySauce();
    void ApplySauce2();
    void ApplyPunching();
    void ApplyBake();
    void ApplyIngredients();
    void ApplyIngredients2();
    void ApplyProps() {}
    void UpdateTexture(const platform::Color& color);

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    void Sauce(platform::GameObject* layer);
    void Ingredients(platform::GameObject* shown);
};

class DonutItem : public FoodItem {
public:
    platform::SkinnedMeshRenderer* baseSkinnedMesh = nullptr;
    platform::GameObject* pouring = nullptr;
    platform::GameObject* props = nullptr;
    platform::Color friedColor{0.85f, 0.6f, 0.3f};
    platform::Color burntColor{0.22f, 0.12f, 0.07f};
    std::vector<platform::GameObject*> colorToBeChanged;
    bool punchingApplied = false, sauceApplied = false, ingredientsApplied = false, bakingApplied = false;
    bool garnishingApplied = false, itemApplied = false;

    void ApplySauce();
    void ApplyPunching();
    void ApplyBake();
    void ApplyIngredients();
    void ApplyProps() {}
    void UpdateTexture(const platform::Color& color);

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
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
    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace snackline
