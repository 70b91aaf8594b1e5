// GenerateLayout: the food's preparation as a list of steps, each a better gate with its lesser gate
// and (where the food has one) its trap; rows placed one a spacing apart while the free stretch that
// their items need still fits before the finish; the level end sized for what was placed.
#include "game/content/LayoutGenerator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "game/core/CourseGeometry.h"

namespace snackline {

namespace {

// SplitMix64: small, and the same numbers everywhere (the standard distributions are not).
class Draws {
public:
    explicit Draws(uint64_t seed) : state_(seed ^ 0x1A70C0DE5EEDull) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    bool Chance(double p) { return static_cast<double>(Next() >> 11) * 0x1.0p-53 < p; }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

private:
    uint64_t state_;
};

struct GateSpec {
    const char* tag = nullptr;  // null: none
    const char* label = nullptr;
    int value = 0;  // what it adds to an item that took the steps before it
};

// One row's choice: the better gate, and what stands beside it: on a gentle level a gate that pays less
// (mild), then one that does nothing for the food as it is by then (lesser), on a hard one the food's
// trap (a second bake) or a hurdle.
struct Step {
    GateSpec better, lesser, trap, mild;
};

struct FoodPlan {
    const char* item;
    std::vector<Step> steps;    // the preparation in the order the food allows
    std::vector<Step> repeats;  // rows after that: gates that pay again, each beside a trap where there is one
    bool burns;                 // a second bake burns it (served to the burnt spots)
};

FoodPlan PlanFor(ItemType food) {
    switch (food) {
        case ItemType::PIZZA: {
            const GateSpec press{"Pierce", nullptr, 1}, sauce{"Sauce", nullptr, 2}, top{"Ingredients", nullptr, 5},
                bake{"Bake", nullptr, 2}, props{"Props", nullptr, 2}, thin{"ThinCrust", nullptr, 1},
                thick{"ThickCrust", nullptr, 1};
            return {"PizzaItem",
                    {{press, sauce, {}, props},
                     {sauce, press, {}, thin},
                     {top, press, {}, sauce},
                     {bake, press, {}, thick},
                     {props, press, bake, thin}},
                    {{top, press, bake, sauce}, {props, press, bake, thick}, {sauce, press, bake, thin}},
                    true};
        }
        case ItemType::BURGER: {
            const GateSpec press{"Pierce", nullptr, 1}, ketchup{"Sauce", "KETCHUP", 2}, mustard{"Sauce2", "MUSTARD", 2},
                filling{"Ingredients", "FILLING", 5}, patty{"Ingredients2", "PATTY", 5}, grill{"Bake", "GRILL", 2};
            return {
                "BurgerItem",
                {{press, ketchup, {}, {}},
                 {ketchup, press, {}, {}},
                 {patty, press, {}, mustard},
                 {grill, press, {}, ketchup},
                 {filling, press, grill, mustard}},
                {{patty, press, grill, ketchup}, {mustard, press, grill, ketchup}, {filling, press, grill, mustard}},
                false};
        }
        case ItemType::HOTDOG: {
            const GateSpec cut{"Pierce", "CUT", 1}, ketchup{"Sauce", "KETCHUP", 2}, mustard{"Sauce2", "MUSTARD", 2},
                chicken{"Ingredients", "CHICKEN", 5}, toppings{"Ingredients2", "TOPPINGS", 5},
                grill{"Bake", "GRILL", 2};
            return {"HotdogItem",
                    {{cut, ketchup, {}, {}},
                     {ketchup, cut, {}, grill},
                     {chicken, cut, grill, mustard},
                     {toppings, ketchup, grill, mustard},
                     {chicken, cut, grill, {}}},
                    {{toppings, cut, grill, {}}, {chicken, ketchup, grill, {}}},
                    true};
        }
        case ItemType::DONUT: {
            const GateSpec pierce{"Pierce", "PIERCE", 1}, fry{"Bake", "FRY", 2}, glaze{"Sauce", "GLAZE", 2},
                toppings{"Ingredients", nullptr, 5};
            return {"DonutItem",
                    {{pierce, glaze, {}, {}}, {fry, pierce, {}, {}}, {toppings, pierce, fry, glaze}},
                    {{toppings, pierce, fry, {}}, {toppings, glaze, fry, {}}},
                    true};
        }
        case ItemType::COFFEE: {
            const GateSpec coffee{"Sauce", "COFFEE", 3}, milk{"Sauce2", "MILK", 2}, cup{"Ingredients", "CUP", 2},
                cream{"Ingredients2", "CREAM", 7}, steam{"Bake", "STEAM", 2}, lid{"Props", "LID", 2};
            // Every coffee gate pays on every pass: the worse side is the smaller sum, or a hurdle.
            return {"CoffeeItem",
                    {{coffee, milk, {}, {}}, {cup, steam, {}, {}}, {cream, cup, {}, {}}, {lid, milk, {}, {}}},
                    {{cream, steam, {}, {}}, {coffee, lid, {}, {}}, {cream, milk, {}, {}}},
                    false};
        }
    }
    return PlanFor(ItemType::PIZZA);
}

struct HurdleSpec {
    const char* name;
    bool wide;  // takes a width
};
// From the mildest (the last item sold: its coins are kept) to the harshest (the chain broken at the hit).
constexpr HurdleSpec kHurdles[] = {
    {"SellHurdle", false}, {"HammerHurdle", false}, {"TakeAwayHurdle", false}, {"BreakSeriesHurdle", true}};

constexpr float kLane = 2.4f;        // gates and food lines stand in two lanes, left and right
constexpr float kHurdleLane = 2.5f;  // a hurdle beside a gate stands a little wider
constexpr float kFirstRowZ = 44.0f;
constexpr float kStartLineZ = 15.0f;
constexpr int kStartItems = 4;
constexpr float kItemStep = 3.0f;
constexpr int kTailLines = 2, kTailItems = 3;  // food lines in the free stretch, to carry to the finish
// The most items a level places: the level end serves them all and climbs within ten seconds.
constexpr int kMaxItems = 34;

// A number as a layout file writes it: whole numbers bare, others to one decimal.
std::string Num(float v) {
    char text[32];
    const float tenths = std::round(v * 10.0f) / 10.0f;
    if (tenths == std::floor(tenths))
        std::snprintf(text, sizeof text, "%d", static_cast<int>(tenths));
    else
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(tenths));
    return text;
}

std::string Pos(float x, float z) {
    return "[" + Num(x) + ", 0, " + Num(z) + "]";
}

class Writer {
public:
    void Gate(const GateSpec& g, float x, float z, float width) {
        std::string line = "{\"template\": \"Gate\", \"tag\": \"" + std::string(g.tag) + "\", \"pos\": " + Pos(x, z) +
                           ", \"width\": " + Num(width);
        if (g.label) line += ", \"label\": \"" + std::string(g.label) + "\"";
        Add(line + "}", z);
    }
    void Hurdle(const HurdleSpec& h, float x, float z) {
        std::string line = "{\"template\": \"" + std::string(h.name) + "\", \"pos\": " + Pos(x, z);
        if (h.wide) line += ", \"width\": 3";
        Add(line + "}", z);
    }
    void Items(const char* item, float x, float z, int count, float stepX) {
        objects_.push_back("{\"template\": \"" + std::string(item) + "\", \"pos\": " + Pos(x, z) + ", \"count\": " +
                           std::to_string(count) + ", \"step\": [" + Num(stepX) + ", 0, " + Num(kItemStep) + "]}");
        items += count;
    }
    void Raw(std::string line) { objects_.push_back(std::move(line)); }
    std::string Text(ItemType food, int length, int trackLength) const {
        std::string out = "{\n  \"food\": \"" + std::string(ItemTypeName(food)) +
                          "\",\n  \"length\": " + std::to_string(length) +
                          ",\n  \"objects\": [\n    {\"template\": \"Track\", \"pos\": [0, 0, 0], " +
                          "\"length\": " + std::to_string(trackLength) + "}";
        for (const std::string& o : objects_) out += ",\n    " + o;
        return out + "\n  ]\n}\n";
    }
    int items = 0;
    float lastBlockZ = 0.0f;  // the last gate or hurdle

private:
    void Add(std::string line, float z) {
        objects_.push_back(std::move(line));
        lastBlockZ = std::max(lastBlockZ, z);
    }
    std::vector<std::string> objects_;
};

// How a difficulty shapes the level, from gentle (t = 0) to hard (t = 1).
struct Shape {
    explicit Shape(int difficulty) : t((difficulty - 1) / 9.0) {}
    double t;
    float Spacing() const { return static_cast<float>(34.0 - 9.0 * t); }  // from one row to the next
    double Paired() const { return 0.5 + 0.5 * t; }                       // rows that offer a choice
    double HurdleBeside() const { return 0.1 + 0.3 * t; }                 // the worse side is a hurdle
    double Trap() const { return t < 0.3 ? 0.0 : 0.3 + 0.5 * t; }         // or the food's trap
    double SteerHurdle() const { return 0.1 + 0.45 * t; }                 // a hurdle after a food line
    double Tempting() const { return 0.05 + 0.35 * t; }                   // a food line leads to the worse side
    double LongLine() const { return 0.2 + 0.4 * t; }                     // three items rather than two
    // Which hurdles may stand: the two mildest on a gentle level, all four on a hard one.
    int HurdleKinds() const { return 2 + static_cast<int>(t * 2.99); }
    double Mild() const { return 1.0 - 0.9 * t; }  // a worse side that still pays
};

}  // namespace

std::optional<ItemType> FoodNamed(const std::string& name) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int t = 0; t < kItemTypeCount; ++t)
        if (upper == ItemTypeName(static_cast<ItemType>(t))) return static_cast<ItemType>(t);
    return std::nullopt;
}

GeneratedLayout GenerateLayout(const LayoutRequest& r) {
    if (r.difficulty < kMinDifficulty || r.difficulty > kMaxDifficulty)
        return {{}, "the difficulty must be from 1 to 10 (is " + std::to_string(r.difficulty) + ")"};
    if (r.length != 0 && (r.length < kMinLayoutLength || r.length > kMaxLayoutLength))
        return {{},
                "the length must be from " + std::to_string(kMinLayoutLength) + " to " +
                    std::to_string(kMaxLayoutLength) + " units (is " + std::to_string(r.length) + ")"};
    const Shape shape(r.difficulty);
    const int length = r.length != 0 ? r.length : 380 + 8 * (r.difficulty - 1) / 10 * 10;
    const FoodPlan plan = PlanFor(r.food);
    Draws draw(r.seed * 0x100000001B3ull + static_cast<uint64_t>(r.food) * 131 + static_cast<uint64_t>(r.difficulty));
    Writer w;
    w.Items(plan.item, 0.0f, kStartLineZ, kStartItems, 0.0f);
    const int tail = kTailLines * kTailItems;
    const float spacing = shape.Spacing();
    // Whether a gate or hurdle at z leaves the free stretch that the items placed so far, `more` still to
    // come and the tail lines need.
    auto fits = [&](float z, int more) {
        const int items = w.items + more + tail;
        return items <= kMaxItems && z <= length - course::FreeStretch(items);
    };
    float lane = draw.Chance(0.5) ? -kLane : kLane;  // where the food leads the runner into the next row
    bool tempting = false;
    int worthPerItem = 0;
    float z = kFirstRowZ;
    for (size_t row = 0;; ++row) {
        const bool first = row < plan.steps.size();
        const Step& step = first ? plan.steps[row] : plan.repeats[(row - plan.steps.size()) % plan.repeats.size()];
        const int lineItems = draw.Chance(shape.LongLine()) ? 3 : 2;
        if (!fits(z, lineItems)) break;
        // The better gate in the lane the food led to, unless the food tempted toward the worse side.
        const float better = tempting ? -lane : lane;
        if (row == 0 || draw.Chance(shape.Paired())) {
            w.Gate(step.better, better, z, 3.0f);
            // The opening row meets the whole starting line at once: beside it only the mildest hurdle.
            if (draw.Chance(shape.HurdleBeside()))
                w.Hurdle(kHurdles[draw.Below(row == 0 ? 1 : shape.HurdleKinds())], -better / kLane * kHurdleLane, z);
            else if (step.trap.tag && draw.Chance(shape.Trap()))
                w.Gate(step.trap, -better, z, 3.0f);
            else if (step.mild.tag && draw.Chance(shape.Mild()))
                w.Gate(step.mild, -better, z, 3.0f);
            else
                w.Gate(step.lesser, -better, z, 3.0f);
        } else {
            w.Gate(step.better, 0.0f, z, 1.8f);  // no choice: one gate across the middle
        }
        worthPerItem += step.better.value;
        // The food line after the row, and where it leads.
        const float next = draw.Chance(0.5) ? -kLane : kLane;
        tempting = draw.Chance(shape.Tempting());
        w.Items(plan.item, next, z + 9.0f, lineItems, 0.0f);
        // A hurdle where the line ends, when the next better gate stands in the other lane: the runner has
        // to leave the line's lane in time.
        const float hurdleZ = z + 9.0f + kItemStep * static_cast<float>(lineItems) + 4.0f;
        const bool crossing = tempting;  // the next better gate is across from the line
        if (crossing && hurdleZ < z + spacing - 4.0f && fits(hurdleZ, 0) && draw.Chance(shape.SteerHurdle()))
            w.Hurdle(kHurdles[draw.Below(shape.HurdleKinds())], next / kLane * kHurdleLane, hurdleZ);
        lane = next;
        z += spacing;
    }
    if (w.lastBlockZ == 0.0f)
        return {{}, "the length " + std::to_string(length) + " leaves no room for a row of gates before the finish"};
    // The tail: food to carry through the free stretch.
    const float tailZ = w.lastBlockZ + 16.0f;
    w.Items(plan.item, -lane, tailZ, kTailItems, 0.0f);
    w.Items(plan.item, lane, std::min(tailZ + 30.0f, static_cast<float>(length) - 15.0f), kTailItems, -lane / 2.0f);
    // The level end: a plate for every item, somewhere for burnt food, and a meter as tall as the most
    // cash the items can carry through every better gate.
    const int plates = std::clamp(w.items, 1, 200);
    const int burntSpots = plan.burns ? 3 : 0;
    const int tiles = std::clamp((w.items * worthPerItem + 9) / 10 + 2, 1, 500);
    w.Raw("{\"template\": \"LevelEnd\", \"pos\": [0, 0, " + std::to_string(length) +
          "], \"plates\": " + std::to_string(plates) + ", \"burntSpots\": " + std::to_string(burntSpots) +
          ", \"tiles\": " + std::to_string(tiles) + "}");
    const float trackEnd = static_cast<float>(length) + course::MeterZ(plates) + course::kTrackPastMeter;
    const int trackLength = static_cast<int>(std::ceil(trackEnd / 10.0f)) * 10 + 10;
    return {w.Text(r.food, length, trackLength), {}};
}

}  // namespace snackline
