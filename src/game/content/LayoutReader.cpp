// ReadLayout: a layout's fields, then each piece with its numbers clamped into their ranges, its
// template and tag checked, and its count and step unrolled into placed entries.
#include "game/content/LayoutReader.h"

#include <algorithm>
#include <cmath>

#include "game/content/ContentReader.h"
#include "game/core/TagsManager.h"

namespace snackline {

namespace {

// Bounds that keep a level buildable: a level runs a few hundred units, so these leave ample room while
// stopping a slip of the keyboard (a track of 1e9 units would build tens of millions of stripes).
constexpr float kMaxTrackLength = 5000.0f;
constexpr float kMaxCoordinate = 10000.0f;
constexpr int kMaxCount = 1000;
constexpr size_t kMaxLayoutPieces = 5000;

// The numbers a layout entry may pass to its template, and the range each one is clamped into.
struct NumberRange {
    const char* key;
    float min, max;
};
constexpr NumberRange kNumberRanges[] = {
    {"length", 1.0f, kMaxTrackLength},  // Track
    {"width", 0.5f, 8.0f},              // gates and hurdles
    {"plates", 1.0f, 200.0f},           // LevelEnd
    {"burntSpots", 0.0f, 50.0f},        // LevelEnd
    {"tiles", 1.0f, 500.0f},            // LevelEnd: the money meter
    {"rotY", -360.0f, 360.0f},
};

// A bound as written in a message: "5000", "0.5".
std::string Text(float v) {
    std::string t = std::to_string(v);
    t.erase(t.find_last_not_of('0') + 1);
    if (t.back() == '.') t.pop_back();
    return t;
}

const std::string kVec3Rule = "must be [x, y, z], each from " + Text(-kMaxCoordinate) + " to " + Text(kMaxCoordinate);

std::optional<platform::Vector3> ReadVec3(const ordered_json& v) {
    if (!v.is_array() || v.size() != 3) return std::nullopt;
    platform::Vector3 out;
    for (int i = 0; i < 3; ++i) {
        if (!v[i].is_number()) return std::nullopt;
        const double c = v[i].get<double>();
        if (!std::isfinite(c) || std::abs(c) > kMaxCoordinate) return std::nullopt;
        out[i] = static_cast<float>(c);
    }
    return out;
}

// One entry of "objects" as written: the first piece, and the count and step that repeat it.
struct Piece {
    LayoutEntry entry;
    platform::Vector3 step{0.0f};
    int count = 1;
    bool placeable = true;
};

// A number passed to the template: known keys only, clamped into their range.
void ReadNumber(ContentReader& r, const std::string& key, const ordered_json& value, const std::string& where,
                LayoutEntry& e) {
    auto range = std::ranges::find_if(kNumberRanges, [&](const NumberRange& n) { return key == n.key; });
    if (range == std::end(kNumberRanges)) {
        r.Problem(where + "." + key, "unknown field");
        return;
    }
    if (!value.is_number()) {
        r.Problem(where + "." + key, "must be a number");
        return;
    }
    const double v = value.get<double>();
    const float clamped = static_cast<float>(std::clamp(v, double(range->min), double(range->max)));
    if (!(v >= range->min && v <= range->max))
        r.Problem(where + "." + key, "must be from " + Text(range->min) + " to " + Text(range->max) + " (clamped)");
    if (key == "rotY")
        e.rotationY = clamped;
    else
        e.numbers.emplace_back(key, clamped);
}

// Reads the fields of one entry of "objects", in the order the file writes them.
Piece ReadPiece(ContentReader& r, const ordered_json& o, const std::string& where, int source) {
    Piece p;
    LayoutEntry& e = p.entry;
    e.templateName = r.String(o, "template", where);
    e.tag = r.String(o, "tag", where, false);
    e.label = r.String(o, "label", where, false);
    e.source = source;
    if (auto it = o.find("pos"); it != o.end()) {
        if (auto v = ReadVec3(*it)) {
            e.position = *v;
        } else {
            r.Problem(where + ".pos", kVec3Rule + " (the piece is left out)");
            p.placeable = false;
        }
    }
    for (auto it = o.begin(); it != o.end(); ++it) {
        const std::string& key = it.key();
        if (key == "template" || key == "tag" || key == "label" || key == "pos") continue;
        if (key == "step") {
            if (auto v = ReadVec3(it.value()))
                p.step = *v;
            else
                r.Problem(where + ".step", kVec3Rule);
        } else if (key == "count") {
            if (it->is_number_integer() && it->get<int64_t>() >= 1 && it->get<int64_t>() <= kMaxCount)
                p.count = it->get<int>();
            else
                r.Problem(where + ".count", "must be an integer from 1 to " + std::to_string(kMaxCount));
        } else {
            ReadNumber(r, key, it.value(), where, e);
        }
    }
    return p;
}

// Checks the piece's template and tag; false (after reporting) when the piece cannot be built as written.
bool CheckPiece(ContentReader& r, const LayoutEntry& e, const std::string& where) {
    if (e.templateName.empty()) return false;  // reported as missing
    const std::optional<TemplateFacts> facts = r.templates().Find(e.templateName);
    if (!facts) {
        r.Problem(where + ".template", "no template named \"" + e.templateName + "\" (the piece is left out)");
        return false;
    }
    if (!e.tag.empty()) {
        if (!TagsManager::IsKnownTag(e.tag)) {
            r.Problem(where + ".tag", "\"" + e.tag + "\" is not a tag the game knows (the piece is left out)");
            return false;
        }
        if (std::ranges::find(facts->acceptedTags, e.tag) == facts->acceptedTags.end()) {
            r.Problem(where + ".tag",
                      "\"" + e.tag + "\" does not fit the template " + e.templateName + " (the piece is left out)");
            return false;
        }
    } else if (!facts->acceptedTags.empty()) {
        r.Problem(where + ".tag", "the template " + e.templateName + " needs a tag (the piece is left out)");
        return false;
    }
    return true;
}

// Places the piece count times, a step apart; false (after reporting) once the layout is full.
bool Place(ContentReader& r, const Piece& p, const std::string& where, LevelLayout& layout) {
    for (int k = 0; k < p.count; ++k) {
        if (layout.entries.size() == kMaxLayoutPieces) {
            r.Problem(where, "the layout places more than " + std::to_string(kMaxLayoutPieces) +
                                 " pieces (the rest are left out)");
            return false;
        }
        LayoutEntry copy = p.entry;
        copy.position += p.step * static_cast<float>(k);
        layout.entries.push_back(std::move(copy));
    }
    return true;
}

void ReadLength(ContentReader& r, const ordered_json& json, LevelLayout& layout) {
    auto it = json.find("length");
    if (it == json.end() || !it->is_number()) {
        r.Problem("length", "missing or not a number");
        return;
    }
    const double length = it->get<double>();
    layout.length = static_cast<float>(std::clamp(length, 1.0, static_cast<double>(kMaxTrackLength)));
    if (!(length > 0.0 && length <= kMaxTrackLength))
        r.Problem("length", "must be greater than 0 and at most " + Text(kMaxTrackLength) + " (clamped)");
}

}  // namespace

std::shared_ptr<LevelLayout> ReadLayout(const std::filesystem::path& path, const std::string& name,
                                        const TemplateLookup& templates, std::vector<ContentProblem>& problems) {
    auto json = ReadJsonFile(path, problems);
    if (!json) return nullptr;
    ContentReader r(path.string(), problems, templates);
    if (!json->is_object()) {
        r.Problem("", "the root must be an object");
        return nullptr;
    }
    auto layout = std::make_shared<LevelLayout>();
    layout->name = name;
    if (auto it = json->find("food"); it != json->end())
        r.ReadItemType(*it, "food", layout->food);
    else
        r.Problem("food", "missing");
    ReadLength(r, *json, *layout);
    r.ForEachObject(*json, "objects", "", [&](const ordered_json* o, const std::string& where, size_t i) {
        if (!o) return true;
        const Piece piece = ReadPiece(r, *o, where, static_cast<int>(i));
        if (!piece.placeable || !CheckPiece(r, piece.entry, where)) return true;
        return Place(r, piece, where, *layout);
    });
    return layout;
}

}  // namespace snackline
