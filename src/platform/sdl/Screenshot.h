// PNG pictures of what was drawn: reading the framebuffer and writing RGBA pixels with libspng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes w x h RGBA pixels (top row first) as a PNG; false when the file cannot be written.
bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba);

// Reads the bound read framebuffer (w x h from the origin), rows flipped to top row first.
std::vector<uint8_t> ReadFramebuffer(int w, int h);

}  // namespace platform
