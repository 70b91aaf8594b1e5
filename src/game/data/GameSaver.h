// Save files on disk: `<dir>/<saveName>.save`, holding a record through the layers of SaveCodec.
// Generic over the record type: a record needs `std::string ToJsonText(const T&)` and
// `bool FromJsonText(std::string_view, T&)` found by argument lookup (GameData has both).
// Nothing here logs or throws; results carry an error text for the caller to log.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace snackline {

struct SaveResult {
    bool ok = false;
    std::string error;
};

enum class LoadStatus { Missing, Ok, Unreadable };

template <class T>
struct LoadResult {
    LoadStatus status = LoadStatus::Missing;
    std::optional<T> record;  // set only when status is Ok
    std::string error;        // empty when status is Ok or Missing
};

namespace GameSaver {

// Files larger than this are refused as unreadable rather than read into memory.
inline constexpr std::uintmax_t kMaxSaveFileSize = 16u << 20;

std::filesystem::path SaveFilePath(const std::filesystem::path& dir, std::string_view saveName);

// Replaces the save file with the encoded JSON text. Written beside the target, flushed to disk and
// renamed over it, so on failure (or a crash) the previous file is left as it was.
SaveResult WriteJson(const std::filesystem::path& dir, std::string_view saveName, std::string_view jsonText);

// Reads and decodes the save file to its JSON text (not yet parsed into a record).
LoadStatus ReadJson(const std::filesystem::path& file, std::string& jsonText, std::string& error);

template <class T>
SaveResult Save(const std::filesystem::path& dir, std::string_view saveName, const T& record) {
    return WriteJson(dir, saveName, ToJsonText(record));
}

template <class T>
LoadResult<T> Load(const std::filesystem::path& dir, std::string_view saveName) {
    LoadResult<T> result;
    std::string json;
    result.status = ReadJson(SaveFilePath(dir, saveName), json, result.error);
    if (result.status != LoadStatus::Ok) return result;
    T record{};
    if (!FromJsonText(json, record)) {
        result.status = LoadStatus::Unreadable;
        result.error = "the saved JSON does not describe a record";
        return result;
    }
    result.record = std::move(record);
    return result;
}

// Renames `<saveName>.save` to `<saveName>.save.unreadable`, replacing any older copy, so that an
// unreadable save is kept for inspection instead of being overwritten by a fresh record.
bool MoveAside(const std::filesystem::path& dir, std::string_view saveName, std::string* error);

// The progress record held by a save file, re-serialised as JSON; nullopt when it cannot be read.
std::optional<std::string> DecodeFileToJson(const std::filesystem::path& file);

}  // namespace GameSaver
}  // namespace snackline
