// Capped, type-checked reads of whole files.
#include "game/data/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace snackline {

namespace {

std::string Reason(const char* what, int err) {
    return std::string(what) + ": " + std::strerror(err);
}

std::string TooLarge(std::uintmax_t cap) {
    return "is larger than " + std::to_string(cap) + " bytes";
}

}  // namespace

FileReadStatus ReadSmallFile(const std::filesystem::path& path, std::uintmax_t cap, std::string& text,
                             std::string& error) {
    // Look before opening: opening a device can have effects of its own.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return FileReadStatus::Missing;
        error = Reason("cannot be inspected", errno);
        return FileReadStatus::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "is not a regular file";
        return FileReadStatus::Unreadable;
    }
    // Non-blocking, so that a FIFO swapped in since the look cannot hold the open; the descriptor is
    // checked again below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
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
    std::string bytes(static_cast<size_t>(st.st_size) + 1, '\0');
    size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (bytes.size() >= limit) break;
            bytes.resize(std::min(limit, bytes.size() * 2));
        }
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(Reason("cannot be read", errno));
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    if (done > cap) return fail(TooLarge(cap));
    ::close(fd);
    bytes.resize(done);
    text = std::move(bytes);
    return FileReadStatus::Ok;
}

}  // namespace snackline
