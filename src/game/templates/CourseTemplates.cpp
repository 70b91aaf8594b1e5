// Track, gates, hurdles and the three end zones: what a level layout places along the course.
#include <cmath>
#include <string>
#include <vector>

#include "game/core/CourseGeometry.h"
#include "game/core/TagsManager.h"
#include "game/runner/Hurdles.h"
#include "game/templates/Build.h"
#include "game/templates/TemplateLibrary.h"

namespace snackline {

using namespace build;
using platform::World;

namespace {

// ---- track: a light floor with edge rails, from z = 0 to z = length.
GameObject* BuildTrack(World& w, Transform* parent, const TemplateParams& p) {
    const float length = p.Number("length", 500.0f);
    GameObject* root = w.CreateObject("Track", parent);
    root->tag = TagsManager::ground;
    // The slab is 0.5 thick and centred at y = -0.25, which puts its upper face at y = 0, the
    // ground height that the other templates build up from.
    GameObject* floor = Part(w, &root->transform(), "Floor", PrimitiveType::Cube, Color::Hex(0xF5EFE6),
                             Vector3(0, -0.25f, length / 2), Vector3(8.0f, 0.5f, length));
    floor->GetComponent<platform::MeshRenderer>()->castShadow = false;
    // A rail is 0.3 wide, so its centre at 4.15 puts the inner face at 4.0, exactly on the edge of
    // the 8-wide floor.
    for (float x : {-4.15f, 4.15f}) {
        GameObject* rail = Part(w, &root->transform(), "Rail", PrimitiveType::Cube, Color::Hex(0xFF8FA3),
                                Vector3(x, 0.15f, length / 2), Vector3(0.3f, 0.5f, length));
        rail->GetComponent<platform::MeshRenderer>()->castShadow = false;
    }
    // Lane stripes give a sense of speed.
    for (float z = 6.0f; z < length; z += 12.0f)
        Part(w, &root->transform(), "Stripe", PrimitiveType::Cube, Color::Hex(0xE7DCCB), Vector3(0, 0.01f, z),
             Vector3(0.25f, 0.02f, 3.0f))
            ->GetComponent<platform::MeshRenderer>()
            ->castShadow = false;
    return root;
}

// Each gate's arch colour and label, by tag; a tag without a row keeps the plain colour and shows itself.
struct GateLook {
    std::string_view tag;
    uint32_t color;
    const char* label;
};
constexpr uint32_t kPlainGateColor = 0xD49A4A;
// A row sets looks and nothing more: the tags registered for the Gate template come from
// TagsManager::GateTags. Rows are matched by tag, so their order has no effect while the tags
// differ.
const GateLook kGateLooks[] = {
    {TagsManager::pierce, 0x8E7CFF, "PRESS"},
    {TagsManager::sauce, 0xFF4B3E, "SAUCE"},
    {TagsManager::sauce2, 0xFFC53D, "SAUCE 2"},
    {TagsManager::bake, 0xFF8A1E, "BAKE"},
    {TagsManager::ingredients, 0x3CCB5A, "TOPPINGS"},
    {TagsManager::ingredients2, 0x1FB8A8, "EXTRA"},
    {TagsManager::props, 0x3D9BFF, "DECOR"},
    {TagsManager::thinCrust, 0xF2D17C, "THIN CRUST"},
    {TagsManager::thickCrust, kPlainGateColor, "THICK CRUST"},
};

// The result points into the static table, so it stays valid and must not be freed. It is null for
// a tag without a row, which the caller has to handle.
const GateLook* FindGateLook(const std::string& tag) {
    for (const GateLook& look : kGateLooks)
        if (look.tag == tag) return &look;
    return nullptr;
}

// ---- a preparation gate: a translucent coloured arch with a big label; its trigger carries the tag.
GameObject* BuildGate(World& w, Transform* parent, const TemplateParams& p) {
    const float width = p.Number("width", 3.6f);
    const GateLook* look = FindGateLook(p.tag);
    const Color c = Color::Hex(look ? look->color : kPlainGateColor);
    GameObject* root = w.CreateObject("Gate " + p.tag, parent);
    // The post centres lie on the edges of the opening. With the default width of 3.6 they stand
    // at -1.8 and 1.8 and reach out to 1.925, which is why the beam is made 0.25 wider than the
    // opening: 3.85 covers both posts.
    for (float x : {-width / 2, width / 2})
        Part(w, &root->transform(), "Post", PrimitiveType::Cube, c, Vector3(x, 1.6f, 0), Vector3(0.25f, 3.2f, 0.25f));
    Part(w, &root->transform(), "Beam", PrimitiveType::Cube, c, Vector3(0, 3.3f, 0),
         Vector3(width + 0.25f, 0.5f, 0.3f));
    GameObject* curtain = Part(w, &root->transform(), "Curtain", PrimitiveType::Cube, WithAlpha(c, 0.35f),
                               Vector3(0, 1.55f, 0), Vector3(width, 3.0f, 0.05f));
    curtain->GetComponent<platform::MeshRenderer>()->castShadow = false;
    // A label from the parameters wins, then the one in the look table, then the bare tag, so a
    // gate with a new tag still shows some text.
    const std::string label = !p.label.empty() ? p.label : look ? std::string(look->label) : p.tag;
    Label(w, &root->transform(), "Label", label, Vector3(0, 3.3f, -0.2f), 0.55f, Color::Hex(0xFFFFFF));
    // Contact is detected by this child, not by the arch: the root carries the tag just in its
    // name. The box fills the opening from the ground to y = 3.
    GameObject* trigger =
        TriggerBox(w, &root->transform(), "Trigger", p.tag, Vector3(0, 1.5f, 0), Vector3(width, 3.0f, 0.6f));
    (void)trigger;
    return root;
}

const Color kDanger = Color::Hex(0xE53935);
const Color kBlack = Color::Hex(0x222222);
const Color kYellow = Color::Hex(0xFFD21F);

// ---- break-series wall: red and white striped blocks on black feet.
GameObject* BuildBreakSeries(World& w, Transform* parent, const TemplateParams& p) {
    const float width = p.Number("width", 3.4f);
    GameObject* root = w.CreateObject("BreakSeriesHurdle", parent);
    const int blocks = 5;
    // Block i is centred in its share of the width. For a width of 3.4 each block is 0.68 wide and
    // the centres run -1.36, -0.68, 0, 0.68, 1.36. Even indices are red, so with an odd number of
    // blocks both ends are red.
    for (int i = 0; i < blocks; ++i)
        Part(w, &root->transform(), "Block", PrimitiveType::Cube, i % 2 ? Color::Hex(0xFFFFFF) : kDanger,
             Vector3(-width / 2 + width * (i + 0.5f) / blocks, 1.0f, 0), Vector3(width / blocks, 1.4f, 0.5f));
    // The feet are 0.3 high, and the blocks start at 1.0 - 0.7 = 0.3, so the wall rests on them.
    // Change one height and the other must follow.
    for (float x : {-width / 2 + 0.3f, width / 2 - 0.3f})
        Part(w, &root->transform(), "Foot", PrimitiveType::Cube, kBlack, Vector3(x, 0.15f, 0),
             Vector3(0.4f, 0.3f, 1.0f));
    TriggerBox(w, &root->transform(), "Trigger", TagsManager::breakSeriesHurdle, Vector3(0, 1.0f, 0),
               Vector3(width, 2.0f, 0.6f));
    return root;
}

// ---- take-away figure: a hungry guard who snatches an item and eats it.
GameObject* BuildTakeAway(World& w, Transform* parent, const TemplateParams&) {
    GameObject* root = w.CreateObject("TakeAwayHurdle", parent);
    // The figure is a group of its own because the animator moves this object; the trigger and the
    // mat hang on the root and stay put while the guard sways.
    GameObject* figure = Group(w, &root->transform(), "PoliceMan", Vector3(1.2f, 0, 0.5f));
    Part(w, &figure->transform(), "Legs", PrimitiveType::Cylinder, Color::Hex(0x1B2A49), Vector3(0, 0.6f, 0),
         Vector3(0.7f, 1.2f, 0.5f));
    Part(w, &figure->transform(), "Body", PrimitiveType::Capsule, Color::Hex(0x2F5BD3), Vector3(0, 1.7f, 0),
         Vector3(0.9f, 1.2f, 0.6f));
    Part(w, &figure->transform(), "Head", PrimitiveType::Sphere, Color::Hex(0xF2C29B), Vector3(0, 2.65f, 0),
         Vector3(0.6f));
    Part(w, &figure->transform(), "Cap", PrimitiveType::Cylinder, Color::Hex(0x1B2A49), Vector3(0, 2.98f, 0),
         Vector3(0.65f, 0.18f, 0.65f));
    GameObject* arm = Group(w, &figure->transform(), "Arm", Vector3(-0.55f, 2.0f, -0.1f));
    Part(w, &arm->transform(), "Sleeve", PrimitiveType::Capsule, Color::Hex(0x2F5BD3), Vector3(-0.35f, 0, 0),
         Vector3(0.7f, 0.25f, 0.25f));
    // The marker sits inside the arm, so it follows the guard's movement. At rest it is at x = 1.2
    // - 0.55 - 0.8 = -0.15 from the root, close to the middle of the hurdle.
    GameObject* handMarker = Marker(w, &arm->transform(), "HandTransform", Vector3(-0.8f, 0.1f, 0));
    auto* anim = figure->AddComponent<platform::Animator>();
    platform::AnimatorState eat;
    eat.length = 1.2f;
    // Both states compute the position from basePos and the time instead of adding to the current
    // one, so no drift builds up over many frames. The absolute value keeps the bob above the base
    // height, by at most 0.15.
    eat.apply = [](Transform& t, float time, const Vector3& basePos, const Vector3&) {
        // Bob while chewing.
        t.SetLocalPosition(basePos + Vector3(0, 0.15f * std::fabs(std::sin(time * 10.0f)), 0));
    };
    anim->states["Eat"] = eat;
    platform::AnimatorState idle;
    idle.loop = true;
    idle.length = 2.0f;
    // One full sine period takes 2 s, the same as the state's length, so the loop closes without a
    // jump. Change the length and the factor together.
    idle.apply = [](Transform& t, float time, const Vector3& basePos, const Vector3&) {
        t.SetLocalPosition(basePos + Vector3(0.25f * std::sin(time * 3.14159f), 0, 0));
    };
    anim->states["Idle"] = idle;
    anim->defaultState = "Idle";
    // Maps the trigger name to the state name; the two happen to be spelled the same.
    anim->triggers["Eat"] = "Eat";
    GameObject* trigger = TriggerBox(w, &root->transform(), "Trigger", TagsManager::takeAwayHurdle, Vector3(0, 1.0f, 0),
                                     Vector3(3.0f, 2.0f, 0.6f));
    // The script lives on the trigger's object, so it needs pointers to the hand and the figure,
    // which are in another branch of the tree.
    auto* take = trigger->AddComponent<TakeawayHurdle>();
    take->handTransform = &handMarker->transform();
    take->policeMan = figure;
    Part(w, &root->transform(), "Mat", PrimitiveType::Cube, kYellow, Vector3(0, 0.02f, 0), Vector3(3.0f, 0.04f, 1.2f))
        ->GetComponent<platform::MeshRenderer>()
        ->castShadow = false;
    return root;
}

// ---- press: a hammer that slams down on the last item passing under it.
GameObject* BuildHammer(World& w, Transform* parent, const TemplateParams&) {
    GameObject* root = w.CreateObject("HammerHurdle", parent);
    for (float x : {-1.6f, 1.6f})
        Part(w, &root->transform(), "Pillar", PrimitiveType::Cube, kBlack, Vector3(x, 1.8f, 0),
             Vector3(0.35f, 3.6f, 0.35f));
    Part(w, &root->transform(), "Beam", PrimitiveType::Cube, kYellow, Vector3(0, 3.7f, 0), Vector3(3.6f, 0.35f, 0.5f));
    GameObject* head = Part(w, &root->transform(), "Head", PrimitiveType::Cube, Color::Hex(0x555B66),
                            Vector3(0, 2.6f, 0), Vector3(2.6f, 0.9f, 1.0f));
    auto* anim = head->AddComponent<platform::Animator>();
    platform::AnimatorState pound;
    pound.loop = true;
    pound.length = 1.0f;
    // k is how far down the head is: it falls during the first 0.2 s, rests until 0.35 s and rises
    // for the remaining 0.65 s. At 0.1 s k is 0.5 and the head is 0.7 down; at 1 s k is back to 0,
    // so the loop joins smoothly. At the bottom the head's underside is at 2.6 - 0.45 - 1.4 =
    // 0.75.
    pound.apply = [](Transform& t, float time, const Vector3& basePos, const Vector3&) {
        const float k = time < 0.2f ? time / 0.2f : (time < 0.35f ? 1.0f : 1.0f - (time - 0.35f) / 0.65f);
        t.SetLocalPosition(basePos - Vector3(0, 1.4f * std::max(0.0f, k), 0));
    };
    anim->states["Pound"] = pound;
    anim->defaultState = "Pound";
    // Hung on the root and not on the moving head, so the contact area stays the same through the
    // whole stroke.
    GameObject* trigger = TriggerBox(w, &root->transform(), "Trigger", TagsManager::destroyHurdle, Vector3(0, 1.0f, 0),
                                     Vector3(3.0f, 2.0f, 0.6f));
    auto* hammer = trigger->AddComponent<HammerHurdle>();
    platform::Text* crushed = Label(w, &root->transform(), "Crushed", "CRUSHED!", Vector3(0, 4.6f, 0), 0.7f, kDanger);
    // The label starts hidden, and the hurdle script receives the object so that it can be shown
    // later.
    crushed->gameObject().SetActive(false);
    hammer->crushedPNG = &crushed->gameObject();
    return root;
}

// ---- sell booth: turns the last item into coins with a golden burst.
GameObject* BuildSell(World& w, Transform* parent, const TemplateParams&) {
    GameObject* root = w.CreateObject("SellHurdle", parent);
    Part(w, &root->transform(), "Counter", PrimitiveType::Cube, Color::Hex(0x2EBD6B), Vector3(1.9f, 0.6f, 0),
         Vector3(0.8f, 1.2f, 1.6f));
    Part(w, &root->transform(), "Awning", PrimitiveType::Cube, Color::Hex(0xFFFFFF), Vector3(0, 3.1f, 0),
         Vector3(4.2f, 0.3f, 1.4f));
    for (float x : {-1.9f, 1.9f})
        Part(w, &root->transform(), "Pole", PrimitiveType::Cylinder, Color::Hex(0x2EBD6B), Vector3(x, 1.5f, 0),
             Vector3(0.18f, 3.0f, 0.18f));
    Label(w, &root->transform(), "Sign", "SELL $", Vector3(0, 3.6f, -0.2f), 0.6f, kYellow);
    GameObject* trigger = TriggerBox(w, &root->transform(), "Trigger", TagsManager::sellHurdle, Vector3(0, 1.0f, 0),
                                     Vector3(3.6f, 2.0f, 0.6f));
    auto* sell = trigger->AddComponent<SellHurdle>();
    // The counter's top is at y = 1.2, so this spot lies just above it.
    sell->soldItemPos = &Marker(w, &root->transform(), "SoldItemPos", Vector3(1.9f, 1.3f, 0))->transform();
    sell->buffParticles = Burst(w, &root->transform(), "Coins", Color::Hex(0xFFD700), Vector3(0, 1.5f, 0), 24);
    return root;
}

// root must equal the object name the hurdle's builder gives its root, because CueWalk finds
// hurdles by name; at is local to that root. Rename a root in its builder and its cue no longer
// appears.
struct HurdleCue {
    const char* root;
    const char* word;
    Vector3 at;
};
// SellHurdle has no row and so gets no cue. The heights clear what the hurdles already show: the
// hammer's cue at 5.3 is above its CRUSHED! label at 4.6.
constexpr HurdleCue kHurdleCues[] = {
    {"BreakSeriesHurdle", "BREAKS CHAIN", {0.0f, 2.5f, -0.3f}},
    {"TakeAwayHurdle", "SNATCHER", {0.0f, 3.7f, 0.0f}},
    {"HammerHurdle", "CRUSHER", {0.0f, 5.3f, 0.0f}},
};
constexpr const char* kCueName = "ColourSafeCue";

// Searches the descendants of t for hurdle roots and adds or removes one cue on each. Repeating a
// call with the same value changes nothing, because an existing cue is looked up first.
void CueWalk(World& w, Transform* t, bool on) {
    for (Transform* child : t->children()) {
        GameObject& go = child->gameObject();
        if (go.destroyPending()) continue;
        const HurdleCue* cue = nullptr;
        for (const HurdleCue& c : kHurdleCues)
            if (go.name == c.root) cue = &c;
        // An object that is not a listed hurdle, such as a grouping parent, is searched further
        // down. A listed hurdle is handled here and not searched for others inside it.
        if (!cue) {
            CueWalk(w, child, on);
            continue;
        }
        Transform* existing = nullptr;
        // A cue already marked for destruction does not count, so switching off and on again
        // within one frame creates a new label instead of relying on the one about to go.
        for (Transform* part : child->children())
            if (part->gameObject().name == kCueName && !part->gameObject().destroyPending()) existing = part;
        // The label is added under the hurdle, not under t, so the child list the outer loop is
        // walking is not changed.
        if (on && !existing) Label(w, child, kCueName, cue->word, cue->at, 0.5f, Color::Hex(0xFFFFFF));
        if (!on && existing) w.Destroy(&existing->gameObject());
    }
}

// ---- the level end: finish arch, serving tables with plates and a bin for burnt food, money meter.
GameObject* BuildLevelEnd(World& w, Transform* parent, const TemplateParams& p) {
    // The lower limits keep the geometry below meaningful: at least one plate and one tile, while
    // a count of 0 burnt spots is allowed and leaves out the bin.
    const int plates = std::max(1, static_cast<int>(p.Number("plates", 8)));
    const int burnt = std::max(0, static_cast<int>(p.Number("burntSpots", 3)));
    const int tiles = std::max(1, static_cast<int>(p.Number("tiles", 40)));
    GameObject* root = w.CreateObject("LevelEnd", parent);

    // Finish arch.
    for (float x : {-4.2f, 4.2f})
        Part(w, &root->transform(), "Post", PrimitiveType::Cube, Color::Hex(0xFFFFFF), Vector3(x, 2.2f, 0),
             Vector3(0.4f, 4.4f, 0.4f));
    for (int i = 0; i < 8; ++i)
        Part(w, &root->transform(), "Check", PrimitiveType::Cube, i % 2 ? kBlack : Color::Hex(0xFFFFFF),
             Vector3(-3.9f + i * 1.1f + 0.55f, 4.4f, 0), Vector3(1.1f, 0.6f, 0.3f));
    Label(w, &root->transform(), "Finish", "FINISH", Vector3(0, 5.3f, -0.2f), 0.8f, kYellow);
    GameObject* endTrigger = TriggerBox(w, &root->transform(), "EndTrigger", TagsManager::endLevel, Vector3(0, 1.5f, 0),
                                        Vector3(8.0f, 3.0f, 1.0f));
    auto* end = endTrigger->AddComponent<EndLevel>();
    end->servingSpeed = course::kServingSpeed;

    // Serving zone: a table of plates in rows on the left, a bin on the right.
    const float serveZ = course::kServeZ;
    TriggerBox(w, &root->transform(), "ServeTrigger", TagsManager::disperseItems, Vector3(0, 1.5f, serveZ),
               Vector3(8.0f, 3.0f, 1.0f));
    // Distance between the centres of the first and last rows, hence one less than the row count;
    // a single row gives 0. The table adds 2.0 to each dimension, 1.0 per side, to hold the
    // plates, whose radius is 0.85.
    const float tableLen = (course::PlateRows(plates) - 1) * course::kPlateRowSpacing;
    const float tableWidth = (course::kPlatesPerRow - 1) * course::kPlateColumnSpacing;
    Part(w, &root->transform(), "Table", PrimitiveType::Cube, Color::Hex(0xB0764A),
         Vector3(course::kFirstPlateX - tableWidth / 2, 0.9f, course::kFirstPlateRowZ + tableLen / 2),
         Vector3(tableWidth + 2.0f, 0.2f, tableLen + 2.0f));
    for (int i = 0; i < plates; ++i) {
        // Plates fill one row before starting the next, and columns go towards negative x. If a
        // row held four, plate 5 would land in row 1, column 1.
        const int row = i / course::kPlatesPerRow;
        const Vector3 pos(course::kFirstPlateX - (i % course::kPlatesPerRow) * course::kPlateColumnSpacing, 1.05f,
                          course::kFirstPlateRowZ + static_cast<float>(row) * course::kPlateRowSpacing);
        Part(w, &root->transform(), "Plate", PrimitiveType::Cylinder, Color::Hex(0xFFFFFF), pos,
             Vector3(1.7f, 0.08f, 1.7f));
        // Spots are appended in plate order, so index i in the list is the spot on plate i.
        end->dispersionPointsPositions.push_back(
            &Marker(w, &root->transform(), "PlateSpot", pos + Vector3(0, 0.1f, 0))->transform());
    }
    // Without burnt spots there is no bin and no label, and BurntPoints stays empty.
    if (burnt > 0) {
        Part(w, &root->transform(), "Bin", PrimitiveType::Cylinder, Color::Hex(0x3A3A3A),
             Vector3(6.4f, 0.6f, serveZ + 6 + burnt), Vector3(2.6f, 1.2f, 2.0f + burnt * 1.2f));
        Label(w, &root->transform(), "BinLabel", "BURNT", Vector3(6.4f, 2.0f, serveZ + 6 + burnt), 0.45f, kDanger);
        for (int i = 0; i < burnt; ++i)
            end->BurntPoints.push_back(
                &Marker(w, &root->transform(), "BurntSpot", Vector3(6.4f, 1.3f, serveZ + 6 + i * 1.2f))->transform());
    }

    // Money meter, just past the plates. The foot trigger lies inside the column, its near face on the
    // column's front, so the runner stops (and climbs) with its box just touching the tiles. Tile k stands
    // for $10 k and sits at the height the climb lifts the feet to for that cash (1 + 2 k). Its trigger
    // starts one runner box higher, so that the top of the climbing runner's box meets it just as the feet
    // reach the tile: the tiles that pop are those the cash reached. Each trigger reaches up past the
    // column's top, so a fast climb cannot step over it.
    const float meterZ = course::MeterZ(plates);  // the column's front face
    TriggerBox(w, &root->transform(), "MeterTrigger", TagsManager::moneyMeter, Vector3(0, 1.0f, meterZ + 0.5f),
               Vector3(8.0f, 2.0f, 1.0f));
    // The group's origin is on the column's front face, so the z values of its children measure
    // depth into the column.
    GameObject* column = Group(w, &root->transform(), "MoneyMeter", Vector3(0, 0, meterZ));
    // The column ends 2 above the last tile: for 40 tiles that tile's top is at 79 and the
    // column's at 81.
    const float top = 2.0f * tiles + 1.0f;
    const float depth = 1.0f;
    for (int k = 0; k < tiles; ++k) {
        const float y = 1.0f + 2.0f * k;
        // y is the height of the slab's upper face. The slab is 0.3 thick and centred on this
        // group, so the group sits 0.15 lower: tile 3 has y = 7, its group at 6.85 and the label
        // $30.
        GameObject* tile = Group(w, &column->transform(), "Tile", Vector3(0, y - 0.15f, depth / 2));
        tile->tag = TagsManager::moneyMeterTile;
        const Color c = k % 2 ? Color::Hex(0x3DDC84) : Color::Hex(0x2BB673);
        Part(w, &tile->transform(), "Slab", PrimitiveType::Cube, c, Vector3(0.0f), Vector3(3.4f, 0.3f, depth));
        Label(w, &tile->transform(), "Amount", "$" + std::to_string(10 * k), Vector3(2.2f, 0.15f, -depth / 2), 0.5f,
              Color::Hex(0xFFFFFF));
        // World heights of the trigger: from a runner box above the slab's top (a little less, so that the
        // climb's last step, which lands the feet exactly on the slab, still meets it) to past the column.
        const float low = y + course::kRunnerBoxHeight - 0.1f;
        const float high = top + course::kRunnerBoxHeight + 1.0f;
        auto* box = tile->AddComponent<platform::BoxCollider>();
        box->SetTrigger(true);
        box->isStatic = true;
        // The collider's centre is local to the tile, so the tile's own height is taken off the
        // world height. In z, -depth / 2 cancels the tile's offset and centres the box on the
        // front face; being 2 deep, it reaches 1 out to where the runner climbs.
        box->SetCenter(Vector3(0, (low + high) / 2 - (y - 0.15f), -depth / 2));
        box->SetSize(Vector3(3.4f, high - low, 2.0f));
        auto* mt = tile->AddComponent<MoneyMeterTile>();
        mt->poppingAnimation = Pop(tile, 1.15f, 0.08f);
    }
    // At depth + 0.15 with a thickness of 0.3, the panel's front touches the rear of the slabs.
    Part(w, &column->transform(), "Back", PrimitiveType::Cube, Color::Hex(0x1E8A55), Vector3(0, top / 2, depth + 0.15f),
         Vector3(3.8f, top, 0.3f));
    return root;
}

}  // namespace

void RegisterTrackTemplates(std::map<std::string, TemplateInfo>& table) {
    // Assigning through the key replaces an entry already registered under that name; the other
    // Register functions do the same.
    table["Track"] = {BuildTrack, {}, TemplateKind::Track};
}

void RegisterGateTemplates(std::map<std::string, TemplateInfo>& table) {
    const auto gates = TagsManager::GateTags();
    // One builder serves every gate tag; the tags are copied into strings owned by the entry.
    table["Gate"] = {BuildGate, std::vector<std::string>(gates.begin(), gates.end()), TemplateKind::Gate};
}

// The keys match the root names the builders use, but SetHurdleCues looks at the object names, so
// a change to a key alone does not affect the cues.
void RegisterHurdleTemplates(std::map<std::string, TemplateInfo>& table) {
    table["BreakSeriesHurdle"] = {BuildBreakSeries, {}, TemplateKind::Hurdle};
    table["TakeAwayHurdle"] = {BuildTakeAway, {}, TemplateKind::Hurdle};
    table["HammerHurdle"] = {BuildHammer, {}, TemplateKind::Hurdle};
    table["SellHurdle"] = {BuildSell, {}, TemplateKind::Hurdle};
}

void RegisterZoneTemplates(std::map<std::string, TemplateInfo>& table) {
    // The finish, serving area and meter form one template because the meter's position depends on
    // the plate count.
    table["LevelEnd"] = {BuildLevelEnd, {}, TemplateKind::LevelEnd};
}

// Covers the hurdles that exist under level at the time of the call, so a level built later needs
// its own call. The level object itself is not matched, just what is below it, and a null level is
// ignored.
void SetHurdleCues(World& w, Transform* level, bool on) {
    if (level) CueWalk(w, level, on);
}

}  // namespace snackline
