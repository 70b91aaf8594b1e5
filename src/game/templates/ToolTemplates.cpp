// Hands and pans the runner carries, one template each; the catalogue names them.
#include "game/templates/Build.h"
#include "game/templates/TemplateLibrary.h"

namespace snackline {

using namespace build;
using platform::World;

namespace {

// The free hand, on the chef's right (the mount holds the pan's handle on the left): straight ahead of
// the chef it would sit behind the body and the hat, out of the follow camera's sight.
constexpr float kHandSide = 1.5f;

// The new root carries no offset of its own: each part is placed relative to it, with x counted
// from kHandSide, so changing that constant moves the whole hand and leaves the root in place.
// `robot` turns the palm, fingers and thumb into cubes; the cuff is a cylinder either way.
GameObject* Hand(World& w, Transform* parent, const std::string& name, Color skin, Color cuff, bool robot) {
    GameObject* root = w.CreateObject(name, parent);
    Part(w, &root->transform(), "Cuff", PrimitiveType::Cylinder, cuff, Vector3(kHandSide, 0.0f, -0.35f),
         Vector3(0.42f, 0.3f, 0.42f), Vector3(90, 0, 0));
    Part(w, &root->transform(), "Palm", robot ? PrimitiveType::Cube : PrimitiveType::Sphere, skin,
         Vector3(kHandSide, 0.0f, 0.05f), Vector3(0.5f, 0.3f, 0.6f));
    // The centres come out at x = 1.32, 1.44, 1.56 and 1.68, evenly about kHandSide (1.5). The
    // 0.12 step exceeds the 0.1 width, which keeps the fingers apart.
    for (int i = 0; i < 4; ++i)
        Part(w, &root->transform(), "Finger", robot ? PrimitiveType::Cube : PrimitiveType::Capsule, skin,
             Vector3(kHandSide - 0.18f + 0.12f * i, 0.05f, 0.42f), Vector3(0.1f, 0.1f, 0.3f));
    Part(w, &root->transform(), "Thumb", robot ? PrimitiveType::Cube : PrimitiveType::Capsule, skin,
         Vector3(kHandSide - 0.3f, 0.05f, 0.1f), Vector3(0.12f, 0.12f, 0.3f), Vector3(0, -40, 0));
    return root;
}

// Body and Inner share the centre z = 1.2, and Inner is narrower (1.7 against 1.9), which leaves a
// rim of Body round it. Move the two together or the rim becomes uneven.
GameObject* Pan(World& w, Transform* parent, const std::string& name, Color body, Color inner, Color handle) {
    GameObject* root = w.CreateObject(name, parent);
    Part(w, &root->transform(), "Body", PrimitiveType::Cylinder, body, Vector3(0, -0.1f, 1.2f),
         Vector3(1.9f, 0.16f, 1.9f));
    Part(w, &root->transform(), "Inner", PrimitiveType::Cylinder, inner, Vector3(0, -0.01f, 1.2f),
         Vector3(1.7f, 0.04f, 1.7f));
    Part(w, &root->transform(), "Handle", PrimitiveType::Cube, handle, Vector3(0, -0.08f, -0.1f),
         Vector3(0.22f, 0.12f, 1.0f));
    return root;
}

struct HandDef {
    const char* name;
    uint32_t skin, cuff;
    bool robot;
};
struct PanDef {
    const char* name;
    uint32_t body, inner, handle;
};

}  // namespace

// Nothing is built here: each entry stores a function that builds its tool when called. Assigning
// through table[name] replaces an entry already under that name.
void RegisterToolTemplates(std::map<std::string, TemplateInfo>& table) {
    for (const HandDef& d :
         {HandDef{"HandClassic", 0xF2C29B, 0xFFFFFF, false}, HandDef{"HandGlove", 0x3D9BFF, 0x1E5FAF, false},
          HandDef{"HandRobot", 0xB8C2CC, 0x59636E, true}}) {
        // The stored function outlives this loop and its list, so it captures copies of these
        // locals; capturing by reference would leave it dangling.
        const std::string name = d.name;
        const Color skin = Color::Hex(d.skin), cuff = Color::Hex(d.cuff);
        const bool robot = d.robot;
        table[name] = {
            [=](World& w, Transform* p, const TemplateParams&) { return Hand(w, p, name, skin, cuff, robot); }, {}};
    }
    for (const PanDef& d :
         {PanDef{"PanClassic", 0x3A3F47, 0x2A2E33, 0x8B5A2B}, PanDef{"PanCopper", 0xC46A2D, 0x9E4F1C, 0x2A2E33},
          PanDef{"PanNonStick", 0xE23C3C, 0x333333, 0x222222}}) {
        const std::string name = d.name;
        const Color body = Color::Hex(d.body), inner = Color::Hex(d.inner), handle = Color::Hex(d.handle);
        // The name serves twice, as the key in the table and as the name of the root object that
        // Pan creates.
        table[name] = {
            [=](World& w, Transform* p, const TemplateParams&) { return Pan(w, p, name, body, inner, handle); }, {}};
    }
}

}  // namespace snackline
