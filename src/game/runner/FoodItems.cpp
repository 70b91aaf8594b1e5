// Gate reactions of the five food items: each food's gate table, and one operation per row.
#include "game/runner/FoodItems.h"

#include "game/audio/AudioSystem.h"
#include "game/core/TagsManager.h"
#include "game/runner/PlayerController.h"
#include "game/save/DataManager.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace snackline {

namespace {

// A value outside the listed types falls through to variation 0.
int SelectedVariation(const GameData& d, ItemType type) {
    switch (type) {
        case ItemType::PIZZA:
            return d.currentSelectedPizza;
        case ItemType::DONUT:
            return d.currentSelectedDonut;
        case ItemType::HOTDOG:
            return d.currentSelectedHotDog;
        case ItemType::BURGER:
            return d.currentSelectedBurger;
        case ItemType::COFFEE:
            return d.currentSelectedCoffee;
    }
    return 0;
}

// A gate table row's operation: the gate operation Op of the item's own food class.
template <class Food>
Food& FoodOf(void (Food::*)());
// FoodOf is declared but never defined: it serves only inside decltype, to get the class out of
// the member pointer. Run<&PizzaItem::ApplyBake> thus casts the item to PizzaItem& and calls
// ApplyBake on it. The cast is not checked at run time, so a table may only name operations of the
// class whose Gates() returns it.
template <auto Op>
void Run(FoodItem& item) {
    (static_cast<decltype(FoodOf(Op))>(item).*Op)();
}

}  // namespace

// Puts the equipped variation's model in place of the authored placeholder and returns its list of
// pieces. Null means there is no data manager, catalogue, entry for this type or variation, or
// that the model carries no VariationIngredients; each caller has to cope with that. The early
// returns leave `ingredients` as it was authored.
VariationIngredients* FoodItem::SetUpVariation(platform::Transform* under) {
    SetItem();
    DataManager* dm = DataManager::Instance();
    if (!dm || !dm->dataSO) return nullptr;
    const int type = static_cast<int>(itemType);
    // The catalogue is indexed by the item type's number, so its entries must stay in the order of
    // the enum.
    if (type >= static_cast<int>(dm->dataSO->InGameItems.size())) return nullptr;
    const auto& variations = dm->dataSO->InGameItems[type].variations;
    if (variations.empty()) return nullptr;
    int v = SelectedVariation(dm->gameDta, itemType);
    // The index comes from the player's data and may not match the catalogue: with 3 variations,
    // both -1 and 3 end up as 0. The stored selection itself is not corrected.
    if (v < 0 || v >= static_cast<int>(variations.size())) {
        world().log.Error("The equipped " + std::string(ItemTypeName(itemType)) + " variation " + std::to_string(v) +
                          " is not in the catalogue; using variation 0");
        v = 0;
    }
    platform::GameObject* instance = world().Instantiate(variations[v].variationTemplate.build, under);
    if (ingredients && ingredients != instance) world().Destroy(ingredients);  // the template's placeholder
    // From here `ingredients` means the new instance, which is why each Start hides it only after
    // this call.
    ingredients = instance;
    return instance ? instance->GetComponent<VariationIngredients>() : nullptr;
}

// Callers name the clip by member pointer, so they need no AudioSystem of their own; without one
// the call is silent.
void FoodItem::Sfx(platform::ClipRef AudioSystem::*clip) {
    if (AudioSystem* a = AudioSystem::Instance()) a->PlaySfxSingle(a->*clip);
}

void FoodItem::Vibrate() {
    if (VibrationSystem* v = VibrationSystem::Instance()) v->CrossingVibrate();
}

// A null object or one without a MeshRenderer is passed over.
void FoodItem::SetColor(platform::GameObject* go, const platform::Color& c) {
    if (!go) return;
    if (auto* r = go->GetComponent<platform::MeshRenderer>()) r->material.color = c;
}

void FoodItem::SetTexture(platform::GameObject* go, const std::string& texture) {
    if (!go) return;
    if (auto* r = go->GetComponent<platform::MeshRenderer>()) r->material.mainTexture = texture;
}

// The food's own reaction comes before the report, so whatever ReportGate reads already includes
// this gate's worth and steps. The report depends on the tag alone: a gate for which this food has
// no row is still reported.
void FoodItem::OnTriggerEnter(platform::Collider& other) {
    Item::OnTriggerEnter(other);
    const std::string& tag = other.gameObject().tag;
    for (const FoodGate& gate : Gates())
        if (gate.tag == tag) gate.apply(*this);
    if (TagsManager::IsGateTag(tag)) ReportGate(tag);
}

// Counts once per item. The PUNCHING mark it leaves is what sauces, crusts and toppings check
// before they accept a gate. `weight` is the final value of blend shape 0: pizza, hot dog and
// donut start at 100 and go to 0, while the burger goes to 100.
void FoodItem::Press(platform::ClipRef AudioSystem::*clip, platform::SkinnedMeshRenderer* mesh, float weight) {
    if (Applied(Prep::PUNCHING)) return;
    Sfx(clip);
    Vibrate();
    AddWorth(1);
    if (mesh) mesh->SetBlendShapeWeight(0, weight);
    Mark(Prep::PUNCHING);
}

// Checks nothing itself: whether the sauce is allowed, and whether it may repeat, is decided by
// each caller first.
void FoodItem::Sauce(int vibrations) {
    if (AudioSystem* a = AudioSystem::Instance()) a->PlaySfxSingle(a->RandomOf(a->sauceClips));
    for (int i = 0; i < vibrations; ++i) Vibrate();
    AddWorth(2);
}

// The sound, vibration and pop come before the check, so an unpressed item still reacts to the
// gate but gains nothing, and false tells the caller to show nothing. There is no limit on
// repeats: two gates on a pressed pizza add 5 + 5 = 10.
bool FoodItem::Toppings(int vibrations, bool needsPressed) {
    Sfx(&AudioSystem::ingredientsClip);
    for (int i = 0; i < vibrations; ++i) Vibrate();
    Pop();
    if (needsPressed && !Applied(Prep::PUNCHING)) return false;
    AddWorth(5);
    Mark(Prep::INGREDIENTS);
    return true;
}

void FoodItem::Fry() {
    Sfx(&AudioSystem::fryClip);
    Vibrate();
    Pop();
    if (fryParticles) fryParticles->Play();
}

// Changes the colour only; textures stay as they are.
void BakedFoodItem::UpdateTexture(const platform::Color& color) {
    for (platform::GameObject* go : colorToBeChanged) SetColor(go, color);
}

// The BAKING mark tells the passes apart. The first adds 2, colours everything with friedColor and
// sets the mark; the second finds it, colours with burntColor, flags the item burnt and wipes its
// worth. Later passes repeat the burning.
void BakedFoodItem::BakeOrBurn(std::initializer_list<platform::MeshRenderer*> colored) {
    Fry();
    const bool baked = Applied(Prep::BAKING);
    const platform::Color c = baked ? burntColor : friedColor;
    if (!baked) AddWorth(2);
    for (platform::MeshRenderer* r : colored)
        if (r) r->material.color = c;
    UpdateTexture(c);
    if (!baked) {
        Mark(Prep::BAKING);
        return;
    }
    isBurnt = true;
    WipeWorth();
}

// ---------------------------------------------------------------- pizza

std::span<const FoodGate> PizzaItem::Gates() const {
    // The table must be static: the returned span only points at it and would dangle on a local
    // array. The same holds for the other foods' tables.
    static constexpr FoodGate kGates[] = {
        {TagsManager::sauce, Run<&PizzaItem::ApplySauce>},
        {TagsManager::pierce, Run<&PizzaItem::ApplyPunching>},
        {TagsManager::bake, Run<&PizzaItem::ApplyBake>},
        {TagsManager::ingredients, Run<&PizzaItem::ApplyIngredients>},
        {TagsManager::props, Run<&PizzaItem::ApplyProps>},
        {TagsManager::thickCrust, Run<&PizzaItem::MakeCrustThick>},
        {TagsManager::thinCrust, Run<&PizzaItem::MakeCrustThin>},
    };
    return kGates;
}

void PizzaItem::Start() {
    VariationIngredients* vi = SetUpVariation(parent);
    Show(ingredients, false);
    Show(pizzaSaver, false);
    // The variation's pieces join the list that UpdateTexture colours, so they brown and burn
    // along with the base.
    if (vi) colorToBeChanged.insert(colorToBeChanged.end(), vi->ingredients.begin(), vi->ingredients.end());
    if (sauceSkinnedMesh) sauceSkinnedMesh->SetBlendShapeWeight(0, 0);
    if (baseSkinnedMesh) {
        // Shape 0 at 100 is the unpressed dough, which ApplyPunching brings to 0; shapes 1 and 2
        // are the thin and thick crust, raised by Crust.
        baseSkinnedMesh->SetBlendShapeWeight(0, 100);
        baseSkinnedMesh->SetBlendShapeWeight(1, 0);
        baseSkinnedMesh->SetBlendShapeWeight(2, 0);
    }
}

void PizzaItem::ApplyPunching() {
    Press(&AudioSystem::punchClip, baseSkinnedMesh, 0);
}

void PizzaItem::ApplySauce() {
    // Before pressing, a sauce gate does nothing at all, not even a sound. After it, each pass
    // adds worth again, since the SAUCE mark is not checked here.
    if (!Applied(Prep::PUNCHING)) return;
    Sauce(1);
    if (sauceSkinnedMesh) {
        platform::SkinnedMeshRenderer* mesh = sauceSkinnedMesh;
        // The sauce spreads from 0 to 100 over a short tween. The callback holds the mesh as a raw
        // pointer, so the tween is also given the mesh's lifeRef.
        world().tweens.Float(mesh->lifeRef(), 0.0f, 100.0f, 0.1f, [mesh](float v) { mesh->SetBlendShapeWeight(0, v); });
        Show(&sauceSkinnedMesh->gameObject(), true);
    }
    Mark(Prep::SAUCE);
}

void PizzaItem::ApplyBake() {
    BakeOrBurn({baseSkinnedMesh, sauceSkinnedMesh});
}

void PizzaItem::ApplyIngredients() {
    if (!Toppings(1, true)) return;
    // Toppings bring their sauce along: it appears at full spread without the tween and SAUCE is
    // marked, but the 2 worth of a sauce gate is not added.
    if (sauceSkinnedMesh) {
        Show(&sauceSkinnedMesh->gameObject(), true);
        sauceSkinnedMesh->SetBlendShapeWeight(0, 100);
    }
    Show(ingredients, true);
    Mark(Prep::SAUCE);
}

void PizzaItem::ApplyProps() {
    AddWorth(2);
    Show(pizzaSaver, true);
    Sfx(&AudioSystem::propClip);
    Vibrate();
}

void PizzaItem::Crust(int blendShape) {
    if (!Applied(Prep::PUNCHING)) return;
    AddWorth(1);
    Pop();
    if (baseSkinnedMesh) baseSkinnedMesh->SetBlendShapeWeight(blendShape, 100);
}

void PizzaItem::MakeCrustThick() {
    Crust(2);
}
void PizzaItem::MakeCrustThin() {
    Crust(1);
}

// ---------------------------------------------------------------- burger

std::span<const FoodGate> BurgerItem::Gates() const {
    static constexpr FoodGate kGates[] = {
        {TagsManager::sauce, Run<&BurgerItem::ApplySauce>},
        {TagsManager::sauce2, Run<&BurgerItem::ApplySauce2>},
        {TagsManager::pierce, Run<&BurgerItem::ApplyPunching>},
        {TagsManager::bake, Run<&BurgerItem::ApplyBake>},
        {TagsManager::ingredients, Run<&BurgerItem::ApplyIngredients>},
        {TagsManager::ingredients2, Run<&BurgerItem::ApplyIngredients2>},
    };
    return kGates;
}

void BurgerItem::Start() {
    VariationIngredients* vi = SetUpVariation(parent);
    Show(ingredients, false);
    Show(sauce, false);
    Show(sauce2, false);
    // The variation's first piece is the second topping. It is hidden separately so that showing
    // `ingredients` at the first toppings gate does not bring it out too.
    ingredients2 = vi && !vi->ingredients.empty() ? vi->ingredients[0] : nullptr;
    Show(ingredients2, false);
}

// A burger takes either sauce on every pass; the second one vibrates twice.
void BurgerItem::SauceLayer(platform::GameObject* layer, int vibrations) {
    if (!Applied(Prep::PUNCHING)) return;
    Sauce(vibrations);
    Show(layer, true);
}

void BurgerItem::ApplySauce() {
    SauceLayer(sauce, 1);
}
void BurgerItem::ApplySauce2() {
    SauceLayer(sauce2, 2);
}

void BurgerItem::ApplyPunching() {
    Press(&AudioSystem::punchClip, baseSkinnedMesh, 100);
}

// Does not use BakeOrBurn, because a burger swaps textures where the baked foods change colour.
void BurgerItem::ApplyBake() {
    Fry();
    if (!Applied(Prep::BAKING)) {
        AddWorth(2);
        if (baseSkinnedMesh) baseSkinnedMesh->material.mainTexture = friedTexture;
        SetTexture(ingredients2, friedTexture);
        Mark(Prep::BAKING);
        return;
    }
    // A burger loses its worth on a second bake but is not flagged burnt: it is still served on a plate.
    WipeWorth();
    if (baseSkinnedMesh) baseSkinnedMesh->material.mainTexture = burnedTexture;
    SetTexture(ingredients2, burnedTexture);
}

// The first sauce layer appears with either topping, even if no sauce gate was passed, and adds no
// worth of its own. A second topping also shows the first one.
void BurgerItem::Ingredients(bool second) {
    if (!Toppings(1, true)) return;
    Show(sauce, true);
    Show(ingredients, true);
    if (second) Show(ingredients2, true);
}

void BurgerItem::ApplyIngredients() {
    Ingredients(false);
}
void BurgerItem::ApplyIngredients2() {
    Ingredients(true);
}

// ---------------------------------------------------------------- hot dog

std::span<const FoodGate> HotdogItem::Gates() const {
    static constexpr FoodGate kGates[] = {
        {TagsManager::sauce, Run<&HotdogItem::ApplySauce>},
        {TagsManager::sauce2, Run<&HotdogItem::ApplySauce2>},
        {TagsManager::pierce, Run<&HotdogItem::ApplyPunching>},
        {TagsManager::bake, Run<&HotdogItem::ApplyBake>},
        {TagsManager::ingredients, Run<&HotdogItem::ApplyIngredients>},
        {TagsManager::ingredients2, Run<&HotdogItem::ApplyIngredients2>},
    };
    return kGates;
}

void HotdogItem::Start() {
    VariationIngredients* vi = SetUpVariation(parent);
    Show(ingredients, false);
    if (vi) colorToBeChanged.insert(colorToBeChanged.end(), vi->ingredients.begin(), vi->ingredients.end());
    if (baseSkinnedMesh) baseSkinnedMesh->SetBlendShapeWeight(0, 100);
}

// A hot dog takes each sauce once.
void HotdogItem::SauceLayer(platform::GameObject* layer) {
    // The layer's own visibility records that this sauce was taken. The SAUCE mark could not do
    // it, as both sauces share it: one pass of each adds 2 + 2 = 4, and a repeat of either adds
    // nothing. Without a layer object there is no such record, and each pass counts.
    if (!Applied(Prep::PUNCHING) || (layer && layer->activeSelf())) return;
    Sauce(1);
    Show(layer, true);
    Mark(Prep::SAUCE);
}

void HotdogItem::ApplySauce() {
    SauceLayer(sauce);
}
void HotdogItem::ApplySauce2() {
    SauceLayer(sauce2);
}

void HotdogItem::ApplyPunching() {
    Press(&AudioSystem::cutClip, baseSkinnedMesh, 0);
}

void HotdogItem::ApplyBake() {
    BakeOrBurn({baseSkinnedMesh});
}

// The two gates differ only in what they show: the first the `chicken` object, the second the
// equipped variation. Both go through Toppings, so each pass adds 5.
void HotdogItem::Ingredients(platform::GameObject* shown) {
    if (Toppings(1, true)) Show(shown, true);
}

void HotdogItem::ApplyIngredients() {
    Ingredients(chicken);
}
void HotdogItem::ApplyIngredients2() {
    Ingredients(ingredients);
}

// ---------------------------------------------------------------- donut

std::span<const FoodGate> DonutItem::Gates() const {
    static constexpr FoodGate kGates[] = {
        {TagsManager::sauce, Run<&DonutItem::ApplySauce>},
        {TagsManager::pierce, Run<&DonutItem::ApplyPunching>},
        {TagsManager::bake, Run<&DonutItem::ApplyBake>},
        {TagsManager::ingredients, Run<&DonutItem::ApplyIngredients>},
    };
    return kGates;
}

void DonutItem::Start() {
    VariationIngredients* vi = SetUpVariation(parent);
    Show(ingredients, false);
    Show(pouring, false);
    if (baseSkinnedMesh) baseSkinnedMesh->SetBlendShapeWeight(0, 100);
    if (vi) colorToBeChanged.insert(colorToBeChanged.end(), vi->ingredients.begin(), vi->ingredients.end());
}

// The glaze needs no pierced dough, and comes once.
void DonutItem::ApplySauce() {
    // ApplyIngredients sets this mark too, so order matters: glaze then toppings adds 2 + 5 = 7,
    // while toppings first add 5 and a later glaze gate does nothing.
    if (Applied(Prep::SAUCE)) return;
    Sauce(1);
    Show(pouring, true);
    Mark(Prep::SAUCE);
}

void DonutItem::ApplyPunching() {
    Press(&AudioSystem::pierceClip, baseSkinnedMesh, 0);
}

void DonutItem::ApplyBake() {
    BakeOrBurn({baseSkinnedMesh});
}

void DonutItem::ApplyIngredients() {
    // The result can be ignored: with needsPressed false, Toppings never refuses.
    Toppings(2, false);
    Show(pouring, true);
    Show(ingredients, true);
    Mark(Prep::SAUCE);
}

// ---------------------------------------------------------------- coffee

std::span<const FoodGate> CoffeeItem::Gates() const {
    // No row waits for an earlier step or is limited to one pass. Passing each gate once adds 3 +
    // 2 + 2 + 2 + 7 + 2 = 18.
    static constexpr FoodGate kGates[] = {
        {TagsManager::sauce, Run<&CoffeeItem::PourCoffee>},
        {TagsManager::sauce2, Run<&CoffeeItem::PourMilk>},
        {TagsManager::bake, Run<&CoffeeItem::ApplySteam>},
        {TagsManager::ingredients, Run<&CoffeeItem::ApplyCup>},
        {TagsManager::ingredients2, Run<&CoffeeItem::ApplyCream>},
        {TagsManager::props, Run<&CoffeeItem::ApplyCap>},
    };
    return kGates;
}

void CoffeeItem::Start() {
    VariationIngredients* vi = SetUpVariation(ingredientsParent);
    Show(liquid, false);
    // Pieces are found by position in the variation's list: 0 the cup, 1 the cream, 2 the cap. A
    // shorter list or no variation gives null for the missing ones, so a new variation must keep
    // this order.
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

void CoffeeItem::PourCoffee() {
    Sfx(&AudioSystem::coffeeClip);
    Show(liquid, true);
    AddWorth(3);
    SetColor(liquid, coffeeColor);
    Mark(Prep::COFFEE);
}

void CoffeeItem::PourMilk() {
    Sfx(&AudioSystem::milkClip);
    Show(liquid, true);
    AddWorth(2);
    // The COFFEE mark from PourCoffee is what turns the milk into the mixed colour; milk in a cup
    // without coffee stays milkColor.
    SetColor(liquid, Applied(Prep::COFFEE) ? coffeeAndMilkColor : milkColor);
}

// Shares the bake tag with the other foods but sets no BAKING mark, so steam can never burn a
// coffee.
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
    // The cream takes the liquid's place; a later pour shows the liquid again.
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
