// What every reader of the content's JSON files shares: reading a file whole, reading the fields of an
// object as the files write them, and walking lists of objects. Each problem is reported with the file
// and place and the value keeps its documented fallback. Holds nlohmann's heavy header: only the
// readers include it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/content/ContentProblem.h"
#include "game/content/InGameData.h"
#include "game/content/TemplateLookup.h"
#include "game/core/GameTypes.h"

namespace snackline {

using nlohmann::ordered_json;

// Reads a content file whole: a regular file of at most kMaxContentFileSize bytes, holding JSON.
std::optional<ordered_json> ReadJsonFile(const std::filesystem::path& path, std::vector<ContentProblem>& problems);

class ContentReader {
public:
    // Reports into problems against file; both outlive the reader.
    ContentReader(std::string file, std::vector<ContentProblem>& problems, const TemplateLookup& templates)
        : file_(std::move(file)), problems_(problems), templates_(templates) {}

    void Problem(const std::string& where, const std::string& what) { problems_.push_back({file_, where, what}); }
    std::vector<ContentProblem>& problems() { return problems_; }
    const TemplateLookup& templates() const { return templates_; }

    // A food type by name or number; false (after reporting) when v is neither.
    bool ReadItemType(const ordered_json& v, const std::string& where, ItemType& out);
    std::string String(const ordered_json& obj, const char* key, const std::string& where, bool required = true);
    int32_t Int(const ordered_json& obj, const char* key, const std::string& where);
    // A price or a count of videos: below `min` is a problem, and a negative value reads as 0.
    int32_t Count(const ordered_json& obj, const char* key, const std::string& where, int32_t min);
    // The template named by obj[key], bound to its factory (unbound, after reporting, when unknown).
    TemplateRef Template(const ordered_json& obj, const char* key, const std::string& where);

    // The list obj[key], or null after reporting that it is missing or not a list. It is placed at
    // `at`.key (key alone when `at` is empty), as are the problems of its elements.
    const ordered_json* List(const ordered_json& obj, const char* key, const std::string& at);

    // Walks the list obj[key]: read(element, where, index) gets each element, null for one that is not
    // an object (reported); the walk stops when read returns false.
    template <class Read>
    void ForEachObject(const ordered_json& obj, const char* key, const std::string& at, Read&& read) {
        const ordered_json* list = List(obj, key, at);
        if (!list) return;
        const std::string place = Place(key, at);
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string where = place + "[" + std::to_string(i) + "]";
            const ordered_json& element = (*list)[i];
            if (!element.is_object()) Problem(where, "not an object");
            if (!read(element.is_object() ? &element : nullptr, where, i)) return;
        }
    }

    // One T for each element of the list obj[key], read by read(reader, element, where, T&); an element
    // that is not an object stays a default T, so that positions still match the file.
    template <class T, class Read>
    std::vector<T> Objects(const ordered_json& obj, const char* key, const std::string& at, Read&& read) {
        std::vector<T> out;
        ForEachObject(obj, key, at, [&](const ordered_json* element, const std::string& where, size_t) {
            T& value = out.emplace_back();
            if (element) read(*this, *element, where, value);
            return true;
        });
        return out;
    }

private:
    static std::string Place(const char* key, const std::string& at) { return at.empty() ? key : at + "." + key; }

    std::string file_;
    std::vector<ContentProblem>& problems_;
    const TemplateLookup& templates_;
};

}  // namespace snackline
