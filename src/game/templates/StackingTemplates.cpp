// Templates of the stacking game, in the 2D bodies' x/y plane (y up, the camera looks along +z): the
// pizza (a baked pizza of the equipped variation on a dynamic body with its drop pop), the serving plate
// the stack stands on, and the table whose top is the floor a missed pizza lands on.
#include "game/templates/StackingTemplates.h"
#include "game/activity/StackItem.h"
#include "game/save/DataManager.h"
#include "game/templates/Build.h"
#include "game/templates/TemplateLibrary.h"
#include "platform/Physics2D.h"

namespace snackline {

using namespace build;
using platform::World;

namespace {

// The pizza's body: as wide as the pizza and as thick as its crust with the toppings.
constexpr float kPizzaWidth = 1.6f;
constexpr float kPizzaThickness = 0.26f;

const Color kStackCrust = Color::Hex(0xE0A458);
const Color kStackTomato = Color::Hex(0xD8321E);
const Color kStackCheese = Color::Hex(0xFFD766);

// The equipped pizza variation's toppings under `parent`, as the runner's pizza wears them.
void EquippedToppings(World& w, Transform* parent) {
    DataManager* dm = DataManager::Instance();
    if (!dm || !dm->dataSO) return;
    const auto& items = dm->dataSO->InGameItems;
    const int pizza = static_cast<int>(ItemType::PIZZA);
    if (pizza >= static_cast<int>(items.size()) || items[pizza].variations.empty()) return;
    const auto& variations = items[pizza].variations;
    int v = dm->gameDta.currentSelectedPizza;
    if (v < 0 || v >= static_cast<int>(variations.size())) v = 0;  // the runner logs this case
    if (variations[v].variationTemplate.build) w.Instantiate(variations[v].variationTemplate.build, parent);
}

GameObject* BuildStackPizza(World& w, Transform* parent, const TemplateParams&) {
    GameObject* root = w.CreateObject("StackPizza", parent);
    auto* rb = root->AddComponent<platform::Rigidbody2D>();
    rb->SetBodyType(platform::BodyType2D::Dynamic);
    auto* box = root->AddComponent<platform::BoxCollider2D>();
    box->size = {kPizzaWidth, kPizzaThickness};
    box->friction = 0.7f;
    box->density = 1.0f;
    root->AddComponent<StackItem>();

    GameObject* model = Group(w, &root->transform(), "Model");
    Part(w, &model->transform(), "Crust", PrimitiveType::Cylinder, kStackCrust, Vector3(0, -0.04f, 0),
         Vector3(kPizzaWidth, 0.18f, kPizzaWidth));
    Part(w, &model->transform(), "Sauce", PrimitiveType::Cylinder, kStackTomato, Vector3(0, 0.06f, 0),
         Vector3(1.42f, 0.03f, 1.42f));
    Part(w, &model->transform(), "Cheese", PrimitiveType::Cylinder, kStackCheese, Vector3(0, 0.08f, 0),
         Vector3(1.3f, 0.03f, 1.3f));
    GameObject* toppings = Group(w, &model->transform(), "Toppings", Vector3(0, 0.1f, 0));
    toppings->transform().SetLocalScale(Vector3(kPizzaWidth / 1.4f));  // the runner's pizza is 1.4 wide
    EquippedToppings(w, &toppings->transform());
    Pop(model, 1.15f, 0.08f);  // the squash of the drop, on the model so the body keeps its size
    return root;
}

GameObject* BuildStackPlate(World& w, Transform* parent, const TemplateParams&) {
    GameObject* root = w.CreateObject("StackPlate", parent);
    auto* box = root->AddComponent<platform::BoxCollider2D>();
    box->size = {2.2f, 0.3f};
    box->offset = {0.0f, 0.15f};
    box->friction = 0.8f;
    Part(w, &root->transform(), "Foot", PrimitiveType::Cylinder, Color::Hex(0xD9DEE8), Vector3(0, 0.09f, 0),
         Vector3(0.9f, 0.18f, 0.9f));
    Part(w, &root->transform(), "Plate", PrimitiveType::Cylinder, Color::Hex(0xFFFFFF), Vector3(0, 0.24f, 0),
         Vector3(2.4f, 0.12f, 2.4f));
    Part(w, &root->transform(), "Rim", PrimitiveType::Torus, Color::Hex(0x4FA3E0), Vector3(0, 0.3f, 0),
         Vector3(2.35f, 0.05f, 2.35f));
    return root;
}

GameObject* BuildStackTable(World& w, Transform* parent, const TemplateParams&) {
    GameObject* root = w.CreateObject("StackTable", parent);
    root->tag = StackItem::floorTag;
    auto* top = root->AddComponent<platform::BoxCollider2D>();
    top->size = {9.0f, 0.5f};
    top->offset = {0.0f, -0.25f};
    const Color wood = Color::Hex(0xB8733E), cloth = Color::Hex(0xE84B4B);
    Part(w, &root->transform(), "Top", PrimitiveType::Cube, wood, Vector3(0, -0.25f, 0), Vector3(9.0f, 0.5f, 4.0f));
    Part(w, &root->transform(), "Cloth", PrimitiveType::Cube, cloth, Vector3(0, -0.02f, 0), Vector3(4.2f, 0.06f, 3.0f));
    for (float x : {-4.0f, 4.0f})
        Part(w, &root->transform(), "Leg", PrimitiveType::Cube, wood, Vector3(x, -2.5f, 1.4f),
             Vector3(0.4f, 4.0f, 0.4f));
    return root;
}

// The plate the pizzas hang from: the hook point is its origin, the plate above it, and a short rod up to
// the carriage that runs along the stage's rail (kTopPlateRailHeight above the hook). Everything stays that
// low so that the swing passes under the game's title, count and coin counter.
GameObject* BuildTopPlate(World& w, Transform* parent, const TemplateParams&) {
    GameObject* root = w.CreateObject("TopPlate", parent);
    const Color steel = Color::Hex(0x8A94A6), dark = Color::Hex(0x5B6475);
    Part(w, &root->transform(), "Plate", PrimitiveType::Cylinder, steel, Vector3(0, 0.22f, 0),
         Vector3(1.9f, 0.1f, 1.9f));
    Part(w, &root->transform(), "Rod", PrimitiveType::Cylinder, dark, Vector3(0, 0.41f, 0),
         Vector3(0.14f, 0.28f, 0.14f));
    // A side object, as the rail: the objects made after it keep the serials the events stream numbers
    // them by.
    w.BeginSideObjects();
    Part(w, &root->transform(), "Carriage", PrimitiveType::Cube, dark, Vector3(0, kTopPlateRailHeight, 0),
         Vector3(0.5f, 0.16f, 0.34f));
    w.EndSideObjects();
    return root;
}

}  // namespace

void RegisterStackingTemplates(std::map<std::string, TemplateInfo>& table) {
    table["StackPizza"] = {BuildStackPizza, {}};
    table["StackPlate"] = {BuildStackPlate, {}};
    table["StackTable"] = {BuildStackTable, {}};
    table["TopPlate"] = {BuildTopPlate, {}};
}

}  // namespace snackline
