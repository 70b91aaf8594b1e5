// Gate reactions of the five food items. Each table row of the game design is one operation here.
#include "game/runner/FoodItems.h"

#include "game/audio/AudioSystem.h"
#include "game/core/TagsManager.h"
#include "game/data/DataManager.h"
#include "game/runner/PlayerController.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace snackline {

namespace {

int SelectedVariation(const GameData& d, ItemType type) {
    switch (type) {
        case ItemType::PIZZA: return d.currentSelectedPizza;
        case ItemType::DONUT: return d.currentSelectedDonut;
        case ItemType::HOTDOG: return d.currentSelectedHotDog;
        case ItemType::BURGER: return d.currentSelectedBurger;
        case ItemType::COFFEE: return d.currentSelectedCoffee;
    }
    return 0;
}



}  // namespace

VariationIngredients* FoodItem::SetUpVariation(platform::Transform* under) {
    SetItem();
    DataManager* dm = DataManager::Instance();
    if (!dm || !dm->dataSO) return nullptr;
    const int type = static_cast<int>(itemType);
    if (type >= static_cast<int>(dm->dataSO->InGameItems.size())) return nullptr;
    const auto& variations = dm->dataSO->InGameItems[type].variations;
    if (variations.empty()) return nullptr;
    int v = SelectedVariation(dm->gameDta, itemType);
    if (v < 0 || v >= static_cast<int>(variations.size())) {
        world().log.Error("The equipped " + std::string(ItemTypeName(itemType)) + " variation " + std::to_string(v) +
                          " is not in the catalogue; using variation 0");
        v = 0;
    }
    platform::GameObject* instance = world().Instantiate(variations[v].variationTemplate.build, under);
    if (ingredients && ingredients != instance) world().Destroy(ingredients);  // the template's placeholder
    ingredients = instance;
    return instance ? instance->GetComponent<VariationIngredients>() : nullptr;
}

void FoodItem::Sfx(platform::ClipRef AudioSystem::*clip) {
    if (AudioSystem* a = AudioSystem::Instance()) a->PlaySfxSingle(a->*clip);
}

void FoodItem::SauceSfx() {
    if (AudioSystem* a = AudioSystem::Instance()) a->PlaySfxSingle(a->RandomOf(a->sauceClips));
}

void FoodItem::Vibrate() {
    if (VibrationSystem* v = VibrationSystem::Instance()) v->CrossingVibrate();
}

void FoodItem::SetColor(platform::GameObject* go, const platform::Color& c) {
    if (!go) return;
    if (auto* r = go->GetComponent<platform::MeshRenderer>()) r->material.color = c;
}

void FoodItem::SetTexture(platform::GameObject* go, const std::string& texture) {
    if (!go) return;
    if (auto* r = go->GetComponent<platform::MeshRenderer>()) r->material.mainTexture = texture;
}

void FoodItem::OnTriggerEnter(platform::Collider& other) {
    Item::OnTriggerEnter(other);
    const std::string& tag = other.gameObject().tag;
    ApplyGate(tag);
    if (TagsManager::IsGateTag(tag)) ReportGate(tag);
}

void FoodItem::Press(bool& pressed, platform::ClipRef AudioSystem::*clip, platform::SkinnedMeshRenderer* mesh,
                     float weight) {
    if (pressed) return;
    Sfx(clip);
    Vibrate();
    AddWorth(1);
    if (mesh) mesh->SetBlendShapeWeight(0, weight);
    pressed = true;
}

void BakedFoodItem::UpdateTexture(const platform::Color& color) {
    for (platform::GameObject* go : colorToBeChanged) SetColor(go, color);
}

void BakedFoodItem::BakeOrBurn(std::initializer_list<platform::MeshRenderer*> colored) {
    Sfx(&AudioSystem::fryClip);
    Vibrate();
    Pop();
    if (fryParticles) fryParticles->Play();
    const platform::Color c = bakingApplied ? burntColor : friedColor;
    if (!bakingApplied) AddWorth(2);
    for (platform::MeshRenderer* r : colored)
        if (r) r->material.color = c;
    UpdateTexture(c);
    if (!bakingApplied) {
        bakingApplied = true;
        return;
    }
    isBurnt = true;
    WipeWorth();
}

// ---------------------------------------------------------------- pizza

void PizzaItem::Start() {
    VariationIngredients* vi = SetUpVariation(parent);
    Show(ingredients, false);
    Show(pizzaSaver, false);
    if (vi) colorToBeChanged.insert(colorToBeChanged.end(), vi->ingredients.begin(), vi->ingredients.end());
    if (sauceSkinnedMesh) sauceSkinnedMesh->SetBlendShapeWeight(0, 0);
    if (baseSkinnedMesh) {
        baseSkinnedMesh->SetBlendShapeWeight(0, 100);
        baseSkinnedMesh->SetBlendShapeWeight(1, 0);
        baseSkinnedMesh->SetBlendShapeWeight(2, 0);
    }
}

void PizzaItem::ApplyGate(const std::string& tag) {
    if (tag == TagsManager::sauce) ApplySauce();
    if (tag == TagsManager::pierce) ApplyPunching();
    if (tag == TagsManager::bake) ApplyBake();
    if (tag == TagsManager::ingredients) ApplyIngredients();
    if (tag == TagsManager::props) ApplyProps();
    if (tag == TagsManager::thickCrust) MakeCrustThick();
    if (tag == TagsManager::thinCrust) MakeCrustThin();
}

void PizzaItem::ApplyPunching() { Press(punchingApplied, &AudioSystem::punchClip, baseSkinnedMesh, 0); }

void PizzaItem::ApplySauce() {
    if (!punchingApplied) return;
    SauceSfx();
    Vibrate();
    AddWorth(2);
    if (sauceSkinnedMesh) {
        platform::SkinnedMeshRenderer* mesh = sauceSkinnedMesh;
        world().tweens.Float(mesh->lifeRef(), 0.0f, 100.0f, 0.1f, [mesh](float v) { mesh->SetBlendShapeWeight(0, v); });
        Show(&sauceSkinnedMesh->gameObject(), true);
    }
    sauceApplied = true;
}

void PizzaItem::ApplyBake() { BakeOrBurn({baseSkinnedMesh, sauceSkinnedMesh}); }

void PizzaItem::ApplyIngredients() {
    Sfx(&AudioSystem::ingredientsClip);
    Vibrate();
    Pop();
    if (!punchingApplied) return;
    AddWorth(5);
    if (sauceSkinnedMesh) {
        Show(&sauceSkinnedMesh->gameObject(), true);
        sauceSkinnedMesh->SetBlendShapeWeight(0, 100);
    }
    Show(ingredients, true);
    sauceApplied = true;
    ingredientsApplied = true;
}

void PizzaItem::ApplyProps() {
    AddWorth(2);
    Show(pizzaSaver, true);
    Sfx(&AudioSystem::propClip);
    Vibrate();
}

void PizzaItem::MakeCrustThick() {
    if (!punchingApplied) return;
    AddWorth(1);
    Pop();
    if (baseSkinnedMesh) baseSkinnedMesh->SetBlendShapeWeight(2, 100);
}

void PizzaItem::MakeCrustThin() {
    if (!punchingApplied) return;
    AddWorth(1);
    Pop();
    if (baseSkinnedMesh) baseSkinnedMesh->SetBlendShapeWeight(1, 100);
}

// ---------------------------------------------------------------- burger

void BurgerItem::Start() {
    VariationIngredients* vi = SetUpVariation(parent);
    Show(ingredients, false);
    Show(sauce, false);
    Show(sauce2, false);
    ingredients2 = vi && !vi->ingredients.empty() ? vi->ingredients[0] : nullptr;
    Show(ingredients2, false);
}

void BurgerItem::ApplyGate(const std::string& tag) {
    if (tag == TagsManager::sauce) ApplySauce();
    if (tag == TagsManager::sauce2) ApplySauce2();
    if (tag == TagsManager::pierce) ApplyPunching();
    if (tag == TagsManager::bake) ApplyBake();
    if (tag == TagsManager::ingredients) ApplyIngredients();
    if (tag == TagsManager::ingredients2) ApplyIngredients2();
}

void BurgerItem::ApplySauce() {
    if (!punchingApplied) return;
    SauceSfx();
    Vibrate();
    AddWorth(2);
    Show(sauce, true);
}

void BurgerItem::ApplySauce2() {
    if (!punchingApplied) return;
    SauceSfx();
    Vibrate();
    Vibrate();
    AddWorth(2);
    Show(sauce2, true);
}

void BurgerItem::ApplyPunching() { Press(punchingApplied, &AudioSystem::punchClip, baseSkinnedMesh, 100); }

void BurgerItem::ApplyBake() {
    Sfx(&AudioSystem::fryClip);
    Vibrate();
    Pop();
    if (fryParticles) fryParticles->Play();
    if (!bakingApplied) {
        AddWorth(2);
        if (baseSkinnedMesh) baseSkinnedMesh->material.mainTexture = friedTexture;
        SetTexture(ingredients2, friedTexture);
        bakingApplied = true;
        return;
    }
    // A burger loses its worth on a second bake but is not flagged burnt: it is still served on a plate.
    WipeWorth();
    if (baseSkinnedMesh) baseSkinnedMesh->material.mainTexture = burnedTexture;
    SetTexture(ingredients2, burnedTexture);
}

void BurgerItem::Ingredients(bool second) {
    Sfx(&AudioSystem::ingredientsClip);
    Vibrate();
    Pop();
    if (!punchingApplied) return;
    AddWorth(5);
    Show(sauce, true);
    Show(ingredients, true);
    if (second) Show(ingredients2, true);
    ingredientsApplied = true;
}

void BurgerItem::ApplyIngredients() { Ingredients(false); }
void BurgerItem::ApplyIngredients2() { Ingredients(true); }

// ---------------------------------------------------------------- hot dog

void HotdogItem::Start() {
    VariationIngredients* vi = SetUpVariation(parent);
    Show(ingredients, false);
    if (vi) colorToBeChanged.insert(colorToBeChanged.end(), vi->ingredients.begin(), vi->ingredients.end());
    if (baseSkinnedMesh) baseSkinnedMesh->SetBlendShapeWeight(0, 100);
}

void HotdogItem::ApplyGate(const std::string& tag) {
    if (tag == TagsManager::sauce) ApplySauce();
    if (tag == TagsManager::sauce2) ApplySauce2();
    if (tag == TagsManager::pierce) ApplyPunching();
    if (tag == TagsManager::bake) ApplyBake();
    if (tag == TagsManager::ingredients) ApplyIngredients();
    if (tag == TagsManager::ingredients2) ApplyIngredients2();
}

// A hot dog takes each sauce once.
void HotdogItem::Sauce(platform::GameObject* layer) {
    if (!punchingApplied || (layer && layer->activeSelf())) return;
    SauceSfx();
    Vibrate();
    AddWorth(2);
    Show(layer, true);
    sauceApplied = true;
}

void HotdogItem::ApplySauce() { Sauce(sauce); }
void HotdogItem::ApplySauce2() { Sauce(sauce2); }

void HotdogItem::ApplyPunching() { Press(punchingApplied, &AudioSystem::cutClip, baseSkinnedMesh, 0); }

void HotdogItem::ApplyBake() { BakeOrBurn({baseSkinnedMesh}); }

void HotdogItem::Ingredients(platform::GameObject* shown) {
    Sfx(&AudioSystem::ingredientsClip);
    Vibrate();
    Pop();
    if (!punchingApplied) return;
    AddWorth(5);
    Show(shown, true);
    ingredientsApplied = true;
}

void HotdogItem::ApplyIngredients() { Ingredients(chicken); }
void HotdogItem::ApplyIngredients2() { Ingredients(ingredients); }

// ---------------------------------------------------------------- donut

void DonutItem::Start() {
    VariationIngredients* vi = SetUpVariation(parent);
    Show(ingredients, false);
    Show(pouring, false);
    if (baseSkinnedMesh) baseSkinnedMesh->SetBlendShapeWeight(0, 100);
    if (vi) colorToBeChanged.insert(colorToBeChanged.end(), vi->ingredients.begin(), vi->ingredients.end());
}

void DonutItem::ApplyGate(const std::string& tag) {
    if (tag == TagsManager::sauce) ApplySauce();
    if (tag == TagsManager::pierce) ApplyPunching();
    if (tag == TagsManager::bake) ApplyBake();
    if (tag == TagsManager::ingredients) ApplyIngredients();
}

// The glaze needs no pierced dough, and comes once.
void DonutItem::ApplySauce() {
    if (sauceApplied) return;
    SauceSfx();
    Vibrate();
    AddWorth(2);
    Show(pouring, true);
    sauceApplied = true;
}

void DonutItem::ApplyPunching() { Press(punchingApplied, &AudioSystem::pierceClip, baseSkinnedMesh, 0); }

void DonutItem::ApplyBake() { BakeOrBurn({baseSkinnedMesh}); }

void DonutItem::ApplyIngredients() {
    Sfx(&AudioSystem::ingredientsClip);
    Vibrate();
    Vibrate();
    Pop();
    AddWorth(5);
    Show(pouring, true);
    Show(ingredients, true);
    sauceApplied = true;
    ingredientsApplied = true;
}

// ---------------------------------------------------------------- coffee

void CoffeeItem::Start() {
    VariationIngredients* vi = SetUpVariation(ingredientsParent);
    Show(liquid, false);
    auto piece = [&](size_t i) -> platform::GameObject* {
        return vi && vi->ingredients.size() > i ? vi->ingredients[i] : nullptr;
    };
    cup = piece(0);
    cream = piece(1);
    cap = piece(2);
    Show(cup, false);
    Show(cream, false);
    Show(cap, false);
}

void CoffeeItem::ApplyGate(const std::string& tag) {
    if (tag == TagsManager::sauce) PourCoffee();
    if (tag == TagsManager::sauce2) PourMilk();
    if (tag == TagsManager::bake) ApplySteam();
    if (tag == TagsManager::ingredients) ApplyCup();
    if (tag == TagsManager::ingredients2) ApplyCream();
    if (tag == TagsManager::props) ApplyCap();
}

void CoffeeItem::PourCoffee() {
    Sfx(&AudioSystem::coffeeClip);
    Show(liquid, true);
    AddWorth(3);
    SetColor(liquid, coffeeColor);
    coffeeApplied = true;
}

void CoffeeItem::PourMilk() {
    Sfx(&AudioSystem::milkClip);
    Show(liquid, true);
    AddWorth(2);
    SetColor(liquid, coffeeApplied ? coffeeAndMilkColor : milkColor);
}

void CoffeeItem::ApplySteam() {
    Sfx(&AudioSystem::steamClip);
    AddWorth(2);
    if (fryParticles) fryParticles->Play();
}

void CoffeeItem::ApplyCup() {
    Pop();
    AddWorth(2);
    Show(cup, true);
    Show(initialCup, false);
}

void CoffeeItem::ApplyCream() {
    Sfx(&AudioSystem::creamClip);
    Pop();
    AddWorth(7);
    Show(liquid, false);
    Show(cream, true);
}

void CoffeeItem::ApplyCap() {
    Sfx(&AudioSystem::cupCoverClip);
    Pop();
    AddWorth(2);
    Show(cap, true);
}

}  // namespace snackline
