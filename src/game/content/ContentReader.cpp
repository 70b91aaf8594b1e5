// ContentReader: the field readers every content file shares.
#include "game/content/ContentReader.h"

#include <algorithm>

#include "game/content/FileRead.h"

namespace snackline {

// An empty result means one problem has been added, so the caller can simply stop. The ordered
// type keeps the keys in file order.
std::optional<ordered_json> ReadJsonFile(const std::filesystem::path& path, std::vector<ContentProblem>& problems) {
    std::string text, error;
    switch (ReadSmallFile(path, kMaxContentFileSize, text, error)) {
        case FileReadStatus::Missing:
            problems.push_back({path.string(), "", "is missing"});
            return std::nullopt;
        case FileReadStatus::Unreadable:
            problems.push_back({path.string(), "", error});
            return std::nullopt;
        case FileReadStatus::Ok:
            break;
    }
    try {
        return ordered_json::parse(text);
    } catch (const std::exception& e) {
        problems.push_back({path.string(), "", std::string("is not valid JSON: ") + e.what()});
        return std::nullopt;
    }
}

// Takes the number or the exact, case-sensitive name. On failure out keeps its old value and one
// problem is added; a fraction such as 1.0 is not an integer and fails too.
bool ContentReader::ReadItemType(const ordered_json& v, const std::string& where, ItemType& out) {
    if (v.is_number_integer()) {
        const int i = v.get<int>();
        if (i >= 0 && i < kItemTypeCount) {
            out = static_cast<ItemType>(i);
            return true;
        }
    } else if (v.is_string()) {
        for (int i = 0; i < kItemTypeCount; ++i)
            if (v.get<std::string>() == ItemTypeName(static_cast<ItemType>(i))) {
                out = static_cast<ItemType>(i);
                return true;
            }
    }
    Problem(where, "not a food type (PIZZA, DONUT, HOTDOG, BURGER, COFFEE or 0..4)");
    return false;
}

std::string ContentReader::String(const ordered_json& obj, const char* key, const std::string& where, bool required) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) {
        // An optional field of the wrong type is treated like a missing one: empty text and no
        // problem.
        if (required) Problem(where + "." + key, "missing or not a string");
        return {};
    }
    return it->get<std::string>();
}

int32_t ContentReader::Int(const ordered_json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number_integer()) {
        Problem(where + "." + key, "missing or not an integer");
        return 0;
    }
    // Unsigned values are tested as unsigned first: 18446744073709551615 read as int64_t would
    // turn into -1 and pass the range test.
    if (it->is_number_unsigned() ? it->get<uint64_t>() > INT32_MAX
                                 : it->get<int64_t>() < INT32_MIN || it->get<int64_t>() > INT32_MAX) {
        Problem(where + "." + key, "out of range");
        return 0;
    }
    return it->get<int32_t>();
}

int32_t ContentReader::Count(const ordered_json& obj, const char* key, const std::string& where, int32_t min) {
    // Int returns 0 after reporting a problem. Comparing the number of problems before and after
    // tells that 0 from one in the file, so a missing field with min 1 is reported once, not
    // twice.
    const size_t before = problems_.size();
    const int32_t v = Int(obj, key, where);
    if (v >= min || problems_.size() != before) return std::max(v, 0);
    const std::string rule = min == 0 ? "must not be negative" : "must be at least " + std::to_string(min);
    Problem(where + "." + key, v < 0 ? rule + " (0 is used)" : rule);
    // A value below min is reported but only negatives are replaced: with min 5, 2 comes back as 2
    // and -3 as 0.
    return std::max(v, 0);
}

TemplateRef ContentReader::Template(const ordered_json& obj, const char* key, const std::string& where) {
    TemplateRef ref;
    ref.name = String(obj, key, where);
    if (ref.name.empty()) return ref;
    ref.build = templates_.Get(ref.name);
    // The unknown name stays in the returned reference, with build left empty.
    if (!ref.build) Problem(where + "." + key, "no template named \"" + ref.name + "\"");
    return ref;
}

const ordered_json* ContentReader::List(const ordered_json& obj, const char* key, const std::string& at) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_array()) {
        Problem(Place(key, at), "missing or not a list");
        return nullptr;
    }
    // Points into obj, not to a copy, so it is valid only while obj lives unchanged. An empty list
    // is returned like any other; null means a problem was added.
    return &*it;
}

}  // namespace snackline
