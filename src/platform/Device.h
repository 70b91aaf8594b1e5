// Device services: the persistent data directory and whole-file access to it (through DataFile's reader
// and writer: no link, FIFO or device is ever followed, written through or waited on), a key-value store
// of integers kept in the data directory, the screen sleep timeout, opening outside addresses,
// haptic presets, and one seedable source of random numbers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/RecentList.h"

namespace platform {

class World;

enum class HapticPreset { SoftImpact, LightImpact, MediumImpact };
const char* HapticPresetName(HapticPreset p);

inline constexpr int kSleepNever = -1;

class Device {
public:
    explicit Device(World& world) : world_(world) {}

    const std::filesystem::path& persistentDataPath() const { return dataPath_; }
    // Creates the directory when missing.
    void SetPersistentDataPath(const std::filesystem::path& p);

    // The bytes of a regular file of at most maxBytes (ReadDataFile); null otherwise, with `error` (when
    // given) saying why, or left empty when there is no file.
    static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::filesystem::path& p, size_t maxBytes = 64u << 20,
                                                            std::string* error = nullptr);
    // Replaces the file whole (WriteDataFile): on failure the old file stays and `error` (when given)
    // says what failed.
    static bool WriteAllBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes,
                              std::string* error = nullptr);

    // prefs.txt larger than this is not read (the preferences start from their defaults).
    static constexpr std::uintmax_t kMaxPrefsFileSize = 64u << 10;
    // Integer preferences, stored in "prefs.txt" of the data directory. A prefs.txt that cannot be read
    // (not a regular file, too large) is logged and the store starts empty; the next change replaces it.
    int GetInt(const std::string& key, int fallback = 0);
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key);
    void DeleteAll();

    int sleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int t);

    // Opens an address in the system browser or store; false when nothing took it (no browser, a blocked
    // popup).
    bool OpenURL(const std::string& url);
    // Whether the app with this package identifier is installed (the backend's package manager).
    bool IsAppInstalled(const std::string& packageId) const;
    // The latest opened addresses.
    const RecentList<std::string>& openedUrls() const { return openedUrls_; }

    void Haptic(HapticPreset preset);
    // The latest haptics.
    const RecentList<HapticPreset>& haptics() const { return haptics_; }

    // Called after a file in the persistent data directory was written; the backend makes it durable.
    void PersistentDataWritten();

    // Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int RandomRange(int minInclusive, int maxExclusive);
    // Uniform float in [min, max].
    float RandomRange(float min, float max);
    void Seed(uint64_t seed) {
        seed_ = seed;
        rng_.seed(seed);
    }
    // The seed given last (a run's seed, from which other seeded sources of the run derive theirs).
    uint64_t seed() const { return seed_; }

private:
    void LoadPrefs();
    void SavePrefs();
    World& world_;
    std::filesystem::path dataPath_;
    std::map<std::string, int> prefs_;
    bool prefsLoaded_ = false;
    int sleepTimeout_ = 0;
    RecentList<std::string> openedUrls_;
    RecentList<HapticPreset> haptics_;
    uint64_t seed_ = 12345;
    std::mt19937_64 rng_{12345};
};

}  // namespace platform
