// Writing and reading save files. Writes go to a temporary file that is flushed to disk and then
// renamed over the target, so a full disk or a crash mid-write never leaves a damaged save. Files
// that could not be used are kept aside in a short rotation rather than overwritten.
#include "game/data/GameSaver.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "game/data/GameData.h"
#include "game/data/SaveCodec.h"

namespace snackline::GameSaver {
namespace {

std::string Describe(const std::string& what, const std::filesystem::path& path, int err) {
    return what + " " + path.string() + ": " + std::strerror(err);
}

// False with errno set when the bytes could not all be written.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads the whole stream, giving up once it holds more than `cap` bytes.
bool ReadCapped(std::istream& in, std::uintmax_t cap, std::vector<uint8_t>& bytes) {
    constexpr size_t kChunk = size_t{64} * 1024;
    while (in && bytes.size() <= cap) {
        const size_t old = bytes.size();
        bytes.resize(old + kChunk);
        in.read(reinterpret_cast<char*>(bytes.data() + old), kChunk);
        bytes.resize(old + static_cast<size_t>(in.gcount()));
    }
    return !in.bad() && bytes.size() <= cap;
}

// Makes the rename itself durable. A failure here is not reported: the new file is already in
// place and readable, only its survival of a power cut is less certain.
void SyncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::filesystem::path SaveFilePath(const std::filesystem::path& dir, std::string_view saveName) {
    return dir / (std::string(saveName) + ".save");
}

SaveResult WriteJson(const std::filesystem::path& dir, std::string_view saveName, std::string_view jsonText) {
    const std::filesystem::path target = SaveFilePath(dir, saveName);
    std::filesystem::path temp = target;
    temp += ".tmp";
    const std::vector<uint8_t> bytes = EncodeSaveBytes(jsonText);

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return {false, Describe("cannot create", temp, errno)};
    auto fail = [&](const char* what, int err) {
        ::unlink(temp.c_str());
        return SaveResult{false, Describe(what, target, err)};
    };
    if (!WriteAll(fd, bytes)) {
        const int err = errno;
        ::close(fd);
        return fail("cannot write", err);
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("cannot flush", err);
    }
    if (::close(fd) != 0) return fail("cannot close", errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail("cannot replace", errno);
    SyncDirectory(dir);
    return {true, {}};
}

LoadStatus ReadJson(const std::filesystem::path& file, std::string& jsonText, std::string& error) {
    try {
        std::error_code ec;
        const auto status = std::filesystem::status(file, ec);
        if (status.type() == std::filesystem::file_type::not_found) return LoadStatus::Missing;
        if (ec) {
            error = Describe("cannot inspect", file, ec.value());
            return LoadStatus::Unreadable;
        }
        if (status.type() != std::filesystem::file_type::regular) {
            error = file.string() + " is not a regular file";
            return LoadStatus::Unreadable;
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            error = Describe("cannot open", file, errno);
            return LoadStatus::Unreadable;
        }
        std::vector<uint8_t> bytes;
        if (!ReadCapped(in, kMaxSaveFileSize, bytes)) {
            error = "cannot read " + file.string() + " (unreadable or too large for a save file)";
            return LoadStatus::Unreadable;
        }
        std::optional<std::string> json = DecodeSaveBytes(bytes, &error);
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

// True when both files can be read and hold the same bytes.
bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::ifstream ia(a, std::ios::binary), ib(b, std::ios::binary);
    std::vector<uint8_t> ba, bb;
    if (!ia || !ib || !ReadCapped(ia, kMaxSaveFileSize, ba) || !ReadCapped(ib, kMaxSaveFileSize, bb)) return false;
    return ba == bb;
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
        std::filesystem::copy_file(save, newest, std::filesystem::copy_options::none, ec);
        if (ec) {
            result.error = Describe("cannot copy", save, ec.value());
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
    std::filesystem::path temp = SaveFilePath(dir, saveName);
    temp += ".tmp";
    std::error_code ec;
    const auto type = std::filesystem::symlink_status(temp, ec).type();
    if (type == std::filesystem::file_type::not_found) return false;
    if (type != std::filesystem::file_type::regular) {
        error = temp.string() + " is not a file; it was left alone";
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
    result.status = ReadJson(file, json, result.error);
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
