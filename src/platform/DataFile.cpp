// Capped, type-checked whole-file reads and replace-by-rename writes (see DataFile.h for why).
#include "platform/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

std::string Reason(const char* what, int err) {
    return std::string(what) + ": " + std::strerror(err);
}

std::string TooLarge(std::uintmax_t cap) {
    return "is larger than " + std::to_string(cap) + " bytes";
}

std::string Describe(const char* what, const std::filesystem::path& path, int err) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

// False with errno set when the bytes could not all be written.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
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

// Makes the rename itself durable. A failure here is not reported: the new file is already in place
// and readable, only its survival of a power cut is less certain, and the old file is gone either way.
void SyncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileReadStatus ReadWholeFile(const std::filesystem::path& path, std::uintmax_t cap, LinkRule links, std::string& bytes,
                             std::string& error) {
    const bool follow = links == LinkRule::Follow;
    // Look before opening: opening a device can have effects of its own.
    struct stat st {};
    if ((follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) {
        if (errno == ENOENT) return FileReadStatus::Missing;
        error = Reason("cannot be inspected", errno);
        return FileReadStatus::Unreadable;
    }
    if (S_ISLNK(st.st_mode)) {
        error = "is a link, not a regular file";
        return FileReadStatus::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "is not a regular file";
        return FileReadStatus::Unreadable;
    }
    // Non-blocking, so that a FIFO swapped in since the look cannot hold the open; without a link, so
    // that a link swapped in is not followed. The descriptor is checked again below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        if (errno == ELOOP && !follow) {
            error = "is a link, not a regular file";
            return FileReadStatus::Unreadable;
        }
        if (errno == ENOENT) return FileReadStatus::Missing;
        error = Reason("cannot be opened", errno);
        return FileReadStatus::Unreadable;
    }
    auto fail = [&](std::string why) {
        ::close(fd);
        error = std::move(why);
        return FileReadStatus::Unreadable;
    };
    if (::fstat(fd, &st) != 0) return fail(Reason("cannot be inspected", errno));
    if (!S_ISREG(st.st_mode)) return fail("is not a regular file");
    if (static_cast<std::uintmax_t>(st.st_size) > cap) return fail(TooLarge(cap));
    // The file may grow while it is read: reading goes on to one byte past the cap to notice.
    const size_t limit = static_cast<size_t>(cap) + 1;
    std::string read(static_cast<size_t>(st.st_size) + 1, '\0');
    size_t done = 0;
    for (;;) {
        if (done == read.size()) {
            if (read.size() >= limit) break;
            read.resize(std::min(limit, read.size() * 2));
        }
        const ssize_t n = ::read(fd, read.data() + done, read.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(Reason("cannot be read", errno));
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    if (done > cap) return fail(TooLarge(cap));
    ::close(fd);
    read.resize(done);
    bytes = std::move(read);
    return FileReadStatus::Ok;
}

std::filesystem::path TempPathFor(const std::filesystem::path& target) {
    std::filesystem::path temp = target;
    temp += ".tmp";
    return temp;
}

FileWriteResult WriteDataFile(const std::filesystem::path& target, std::span<const uint8_t> bytes) {
    const std::filesystem::path temp = TempPathFor(target);
    // Whatever a cut-short write or anyone else left under the temporary name goes: unlink removes a
    // link or a FIFO itself and never opens it. A directory stays, and the exclusive create below fails.
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return {false, Describe("cannot create", temp, errno)};
    auto fail = [&](const char* what, int err) {
        ::unlink(temp.c_str());
        return FileWriteResult{false, Describe(what, target, err)};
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
    SyncDirectory(target.parent_path());
    return {true, {}};
}

FileWriteResult WriteDataFile(const std::filesystem::path& target, std::string_view bytes) {
    return WriteDataFile(target, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace platform
