// Device services: files, integer preferences, links, haptics, screen sleep and random numbers.
#include "platform/Device.h"

#include <cmath>
#include <sstream>

#include "platform/DataFile.h"
#include "platform/World.h"

namespace platform {

const char* HapticPresetName(HapticPreset p) {
    switch (p) {
        case HapticPreset::SoftImpact:
            return "SoftImpact";
        case HapticPreset::LightImpact:
            return "LightImpact";
        case HapticPreset::MediumImpact:
            return "MediumImpact";
    }
    return "Unknown";
}

void Device::SetPersistentDataPath(const std::filesystem::path& p) {
    dataPath_ = p;
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    if (ec) world_.log.Error("Cannot create the data directory " + p.string() + ": " + ec.message());
    prefsLoaded_ = false;
    prefs_.clear();
}

std::optional<std::vector<uint8_t>> Device::ReadAllBytes(const std::filesystem::path& p, size_t maxBytes,
                                                         std::string* error) {
    std::string bytes, why;
    if (ReadDataFile(p, maxBytes, bytes, why) != FileReadStatus::Ok) {
        if (error) *error = why;
        return std::nullopt;
    }
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool Device::WriteAllBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes, std::string* error) {
    FileWriteResult r = WriteDataFile(p, bytes);
    if (!r.ok && error) *error = std::move(r.error);
    return r.ok;
}

void Device::LoadPrefs() {
    if (prefsLoaded_) return;
    prefsLoaded_ = true;
    if (dataPath_.empty()) return;
    std::string text, error;
    if (ReadDataFile(dataPath_ / "prefs.txt", kMaxPrefsFileSize, text, error) == FileReadStatus::Unreadable) {
        world_.log.Error("The preferences file prefs.txt " + error + "; the settings start from their defaults");
        return;
    }
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        try {
            prefs_[line.substr(0, tab)] = std::stoi(line.substr(tab + 1));
        } catch (...) {
            world_.log.Error("Ignoring a bad preference line: " + line);
        }
    }
}

void Device::SavePrefs() {
    if (dataPath_.empty()) return;
    std::ostringstream out;
    for (auto& [k, v] : prefs_) out << k << '\t' << v << '\n';
    const FileWriteResult r = WriteDataFile(dataPath_ / "prefs.txt", out.str());
    if (!r.ok)
        world_.log.Error("Cannot write the preferences file: " + r.error);
    else
        PersistentDataWritten();
}

int Device::GetInt(const std::string& key, int fallback) {
    LoadPrefs();
    auto it = prefs_.find(key);
    return it == prefs_.end() ? fallback : it->second;
}

void Device::SetInt(const std::string& key, int value) {
    LoadPrefs();
    prefs_[key] = value;
    SavePrefs();
}

bool Device::HasKey(const std::string& key) {
    LoadPrefs();
    return prefs_.count(key) != 0;
}

void Device::DeleteAll() {
    LoadPrefs();
    prefs_.clear();
    SavePrefs();
}

void Device::PersistentDataWritten() {
    world_.backend().PersistentDataChanged();
}

void Device::SetSleepTimeout(int t) {
    sleepTimeout_ = t;
    world_.backend().SetSleepTimeout(t);
}

bool Device::OpenURL(const std::string& url) {
    openedUrls_.push_back(url);
    world_.events.Emit("url", {{"url", url}});
    return world_.backend().OpenURL(url);
}

bool Device::IsAppInstalled(const std::string& packageId) const {
    return world_.backend().IsAppInstalled(packageId);
}

void Device::Haptic(HapticPreset preset) {
    haptics_.push_back(preset);
    world_.events.Emit("haptic", {{"preset", HapticPresetName(preset)}});
    world_.backend().Haptic(preset);
}

namespace {
// The 128-bit product a * b: returns its low half, *high gets the high half.
uint64_t MultiplyWide(uint64_t a, uint64_t b, uint64_t* high) {
    const uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32, bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
    const uint64_t p0 = aLo * bLo, p1 = aLo * bHi, p2 = aHi * bLo, p3 = aHi * bHi;
    const uint64_t mid = (p0 >> 32) + (p1 & 0xFFFFFFFFu) + (p2 & 0xFFFFFFFFu);
    *high = p3 + (p1 >> 32) + (p2 >> 32) + (mid >> 32);
    return (mid << 32) | (p0 & 0xFFFFFFFFu);
}
}  // namespace

// The standard distributions are left to each library, and the browser build's differs from the
// desktop's: a seeded run must give the same events everywhere, so the draws are written out here, as
// GCC's library makes them (the records and event streams made so far keep their values).
int Device::RandomRange(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Lemire's multiply-and-reject: the high half of draw * range, redrawn while the low half falls in
    // the few values that would favour some results.
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint64_t high = 0;
    uint64_t low = MultiplyWide(rng_(), range, &high);
    if (low < range) {
        const uint64_t threshold = (0 - range) % range;
        while (low < threshold) low = MultiplyWide(rng_(), range, &high);
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(high));
}

float Device::RandomRange(float min, float max) {
    if (max <= min) return min;
    // One draw scaled into [0, 1): 24 bits of a float need only one 64-bit draw.
    float unit = static_cast<float>(rng_()) * 0x1.0p-64f;
    if (unit >= 1.0f) unit = std::nextafter(1.0f, 0.0f);
    return unit * (max - min) + min;
}

}  // namespace platform
