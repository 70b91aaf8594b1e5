// Whole-file reads and writes with the care a folder that others can write into needs. Every file the
// game keeps in its data directory (the save, prefs.txt, the cross-promotion's copy and pictures) is
// written by WriteDataFile and read by ReadDataFile: a link, FIFO or device planted under one of those
// names is never written through, never read through and never waited on. Content files, which may be
// links, are read by ReadWholeFile with links followed and the same other rules.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class FileReadStatus { Ok, Missing, Unreadable };

// Follow: a link at the path counts when it leads to a regular file. Refuse: a link is not a file.
enum class LinkRule { Follow, Refuse };

// Reads the file at `path` whole into `bytes`. Only a regular file is read; it is opened without
// blocking, so that a FIFO or a device swapped in is never waited on, and never more than `cap` bytes
// are taken. Missing: nothing is at the path (with Follow: nothing is at the end of the link).
// Unreadable: `error` says why as a phrase without the path ("is not a regular file"), so that callers
// can name the file their own way.
FileReadStatus ReadWholeFile(const std::filesystem::path& path, std::uintmax_t cap, LinkRule links, std::string& bytes,
                             std::string& error);

// The data directory's read: a link is refused as unreadable.
inline FileReadStatus ReadDataFile(const std::filesystem::path& path, std::uintmax_t cap, std::string& bytes,
                                   std::string& error) {
    return ReadWholeFile(path, cap, LinkRule::Refuse, bytes, error);
}

struct FileWriteResult {
    bool ok = false;
    std::string error;  // what failed, naming the file; empty on success
};

// Where WriteDataFile writes before the rename: the target's name with ".tmp" added, beside it.
std::filesystem::path TempPathFor(const std::filesystem::path& target);

// Replaces `target` whole with `bytes`. A leftover temporary (TempPathFor) is unlinked first, whatever it
// is; the new one is created exclusively and never through a link, written, flushed to disk, closed and
// renamed over the target, and the folder is flushed. The rename replaces whatever is at the target (a
// link included, never written through); a directory there is a failure. On failure the temporary is
// removed and the target is left as it was.
FileWriteResult WriteDataFile(const std::filesystem::path& target, std::span<const uint8_t> bytes);
FileWriteResult WriteDataFile(const std::filesystem::path& target, std::string_view bytes);

}  // namespace platform
