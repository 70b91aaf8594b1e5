// Writing and reading save files. Writes go through the data directory's one writer (a temporary file
// flushed to disk and renamed over the target), so a full disk or a crash mid-write never leaves a
// damaged save and a link planted in the folder is never written through; reads take only a regular
// file. Files that could not be used are kept aside in a short rotation rather than overwritten.
#include "game/save/GameSaver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "game/save/GameData.h"
#include "game/save/SaveCodec.h"
#include "platform/DataFile.h"

namespace snackline::GameSaver {
namespace {

std::string Describe(const std::string& what, const std::filesystem::path& path, int err) {
    return what + " " + path.string() + ": " + std::strerror(err);
}

// The save file's bytes; Missing or Unreadable (with `error` naming the file) otherwise.
LoadStatus ReadBytes(const std::filesystem::path& file, platform::LinkRule links, std::string& bytes,
                     std::string& error) {
    std::string why;
    switch (platform::ReadWholeFile(file, kMaxSaveFileSize, links, bytes, why)) {
        case platform::FileReadStatus::Missing:
            return LoadStatus::Missing;
        case platform::FileReadStatus::Unreadable:
            error = file.string() + " " + why;
            return LoadStatus::Unreadable;
        case platform::FileReadStatus::Ok:
            break;
    }
    return LoadStatus::Ok;
}

}  // namespace

std::filesystem::path SaveFilePath(const std::filesystem::path& dir, std::string_view saveName) {
    return dir / (std::string(saveName) + ".save");
}

SaveResult WriteJson(const std::filesystem::path& dir, std::string_view saveName, std::string_view jsonText) {
    const platform::FileWriteResult r = platform::WriteDataFile(SaveFilePath(dir, saveName), EncodeSaveBytes(jsonText));
    return {r.ok, r.error};
}

LoadStatus ReadJson(const std::filesystem::path& file, std::string& jsonText, std::string& error,
                    platform::LinkRule links) {
    try {
        std::string bytes;
        const LoadStatus status = ReadBytes(file, links, bytes, error);
        if (status != LoadStatus::Ok) return status;
        const auto* raw = reinterpret_cast<const uint8_t*>(bytes.data());
        std::optional<std::string> json = DecodeSaveBytes({raw, bytes.size()}, &error);
        if (!json) {
            error = file.string() + ": " + error;
            return LoadStatus::Unreadable;
        }
        jsonText = std::move(*json);
        return LoadStatus::Ok;
    } catch (const std::exception& e) {
        error = file.string() + ": " + e.what();
        return LoadStatus::Unreadable;
    }
}

namespace {

std::filesystem::path AsidePath(const std::filesystem::path& dir, std::string_view saveName, int place) {
    std::filesystem::path path = SaveFilePath(dir, saveName);
    path += ".unreadable";
    if (place > 0) path += "." + std::to_string(place);
    return path;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

// True when both are regular files that can be read and hold the same bytes.
bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::string ba, bb, error;
    return ReadBytes(a, platform::LinkRule::Refuse, ba, error) == LoadStatus::Ok &&
           ReadBytes(b, platform::LinkRule::Refuse, bb, error) == LoadStatus::Ok && ba == bb;
}

}  // namespace

AsideResult KeepAside(const std::filesystem::path& dir, std::string_view saveName, bool copy) {
    AsideResult result;
    const std::filesystem::path save = SaveFilePath(dir, saveName);
    if (!Exists(save)) {
        result.error = Describe("cannot keep aside", save, ENOENT);
        return result;
    }
    const std::filesystem::path newest = AsidePath(dir, saveName, 0);
    // A damaged file that stays in use is met again at every start until the next save; one copy of it
    // is enough, and more would push older copies out.
    if (copy && SameBytes(save, newest)) {
        result.ok = true;
        result.keptAs = newest.filename().string();
        return result;
    }
    std::error_code ec;
    const std::filesystem::path oldest = AsidePath(dir, saveName, kKeptAside - 1);
    if (Exists(oldest)) {
        if (!std::filesystem::remove(oldest, ec)) {
            result.error = Describe("cannot remove", oldest, ec ? ec.value() : EIO);
            return result;
        }
        result.dropped = oldest.filename().string();
    }
    // Oldest first, so every rename lands on a free place.
    for (int place = kKeptAside - 2; place >= 0; --place) {
        const std::filesystem::path from = AsidePath(dir, saveName, place);
        if (!Exists(from)) continue;
        const std::filesystem::path to = AsidePath(dir, saveName, place + 1);
        if (::rename(from.c_str(), to.c_str()) != 0) {
            result.error = Describe("cannot move", from, errno);
            return result;
        }
    }
    if (copy) {
        // Through the reader and the writer, like every other file of the folder: a copy never follows
        // a link at either name.
        std::string bytes;
        if (ReadBytes(save, platform::LinkRule::Refuse, bytes, result.error) != LoadStatus::Ok) {
            if (result.error.empty()) result.error = Describe("cannot copy", save, ENOENT);
            return result;
        }
        const platform::FileWriteResult written = platform::WriteDataFile(newest, bytes);
        if (!written.ok) {
            result.error = written.error;
            return result;
        }
    } else if (::rename(save.c_str(), newest.c_str()) != 0) {
        result.error = Describe("cannot move aside", save, errno);
        return result;
    }
    result.ok = true;
    result.keptAs = newest.filename().string();
    return result;
}

bool RemoveLeftoverTemp(const std::filesystem::path& dir, std::string_view saveName, std::string& error) {
    const std::filesystem::path temp = platform::TempPathFor(SaveFilePath(dir, saveName));
    std::error_code ec;
    const auto type = std::filesystem::symlink_status(temp, ec).type();
    if (type == std::filesystem::file_type::not_found) return false;
    if (type == std::filesystem::file_type::directory) {
        error = temp.string() + " is a directory; it was left alone";
        return false;
    }
    if (!std::filesystem::remove(temp, ec)) {
        error = Describe("cannot remove", temp, ec ? ec.value() : EIO);
        return false;
    }
    return true;
}

LoadResult<std::string> DecodeFileToJson(const std::filesystem::path& file) {
    LoadResult<std::string> result;
    std::string json;
    result.status = ReadJson(file, json, result.error, platform::LinkRule::Follow);
    if (result.status != LoadStatus::Ok) return result;
    GameData record;
    if (!FromJsonText(json, record, result.fieldErrors)) {
        result.status = LoadStatus::Unreadable;
        result.error = file.string() + ": the saved JSON does not describe a record";
        return result;
    }
    result.record = ToJsonText(record, 2);
    return result;
}

}  // namespace snackline::GameSaver
