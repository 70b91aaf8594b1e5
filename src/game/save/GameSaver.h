// Save files on disk: `<dir>/<saveName>.save`, holding a record through the layers of SaveCodec.
// Generic over the record type: a record needs `std::string ToJsonText(const T&)` and
// `bool FromJsonText(std::string_view, T&, std::vector<std::string>& fieldErrors)` found by argument
// lookup (GameData has both). Nothing here logs or throws; results carry texts for the caller to log.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DataFile.h"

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
    // Ok only: fields whose stored value was unusable and took a default, one description each.
    std::vector<std::string> fieldErrors;
};

// Where keeping a save file aside put things. `keptAs` and `dropped` are file names in the save's
// directory; `dropped` is empty unless the oldest kept copy had to go to make room.
struct AsideResult {
    bool ok = false;
    std::string keptAs;
    std::string dropped;
    std::string error;
};

namespace GameSaver {

// Files larger than this are refused as unreadable rather than read into memory.
inline constexpr std::uintmax_t kMaxSaveFileSize = 16u << 20;

std::filesystem::path SaveFilePath(const std::filesystem::path& dir, std::string_view saveName);

// Replaces the save file with the encoded JSON text through the data directory's writer
// (platform::WriteDataFile): written to `<saveName>.save.tmp` beside the target, flushed to disk and
// renamed over it, so on failure (or a crash) the previous file is left as it was.
SaveResult WriteJson(const std::filesystem::path& dir, std::string_view saveName, std::string_view jsonText);

// Reads and decodes the save file to its JSON text (not yet parsed into a record). Only a regular file
// of at most kMaxSaveFileSize is read, never waiting on a FIFO or a device; a link is refused unless
// `links` says to follow it (a file the player names on the command line).
LoadStatus ReadJson(const std::filesystem::path& file, std::string& jsonText, std::string& error,
                    platform::LinkRule links = platform::LinkRule::Refuse);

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
    if (!FromJsonText(json, record, result.fieldErrors)) {
        result.status = LoadStatus::Unreadable;
        result.error = "the saved JSON does not describe a record";
        return result;
    }
    result.record = std::move(record);
    return result;
}

// How many copies of save files that could not be used are kept: `<saveName>.save.unreadable` (the
// newest), then `.unreadable.1` and `.unreadable.2` (the oldest).
inline constexpr int kKeptAside = 3;

// Keeps the save file aside as `<saveName>.save.unreadable`, first moving the copies already kept
// one place older; the oldest of kKeptAside copies is removed (and named in the result). With
// `copy` the save file itself stays in place (its record is still in use), otherwise it is moved.
// No copy is ever replaced or removed without being named; a failure stops at once (the files not
// yet moved stay where they are) and still reports what was dropped.
AsideResult KeepAside(const std::filesystem::path& dir, std::string_view saveName, bool copy);

// Removes `<saveName>.save.tmp`, left behind by a save that was cut short (the save file itself
// still holds the save before it): whatever is there but a directory, a link or FIFO itself (never
// what it leads to). True when there was one and it is gone; false when there was none, or, with
// `error` set, when it could not be removed.
bool RemoveLeftoverTemp(const std::filesystem::path& dir, std::string_view saveName, std::string& error);

// The progress record held by a save file, as the game would load it, re-serialised as indented
// JSON in field order (`record`), with the damaged fields in `fieldErrors`. The file is the player's
// own choice: a link to a save file is followed.
LoadResult<std::string> DecodeFileToJson(const std::filesystem::path& file);

}  // namespace GameSaver
}  // namespace snackline
