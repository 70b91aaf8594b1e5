// Reading a small file whole, with the care untrusted files need: only regular files (a link counts when
// it leads to one), never blocking on a FIFO or a device, and never more than a cap of bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace snackline {

enum class FileReadStatus { Ok, Missing, Unreadable };

// Reads path into text. Missing: there is no such file. Unreadable: error says why (a phrase such as
// "is not a regular file", without the path, so that callers can name the file their own way).
FileReadStatus ReadSmallFile(const std::filesystem::path& path, std::uintmax_t cap, std::string& text,
                             std::string& error);

}  // namespace snackline
