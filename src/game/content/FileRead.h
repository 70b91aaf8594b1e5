// Reading a small content file whole, with the care untrusted files need: only regular files (a link
// counts when it leads to one), never blocking on a FIFO or a device, and never more than a cap of bytes.
// The engine's reader does the work; files of the data directory use its stricter form (ReadDataFile),
// which takes no link at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/DataFile.h"

namespace snackline {

using platform::FileReadStatus;

// Reads path into text. Missing: there is no such file. Unreadable: error says why (a phrase such as
// "is not a regular file", without the path, so that callers can name the file their own way).
inline FileReadStatus ReadSmallFile(const std::filesystem::path& path, std::uintmax_t cap, std::string& text,
                                    std::string& error) {
    return platform::ReadWholeFile(path, cap, platform::LinkRule::Follow, text, error);
}

}  // namespace snackline
