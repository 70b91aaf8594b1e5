// The cross-promotion data file: which of the publisher's games the interstitial and the banner promote,
// with the addresses of their pictures. Read from JSON by field name; unknown keys are ignored and an
// absent key keeps its default, but a known key of the wrong type makes the whole file unreadable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace snackline {

// One promoted game (the same fields serve the interstitial and the banner).
struct PromotedGame {
    std::string storeID;             // the game's package identifier in the store
    std::string portraitImagePath;   // picture address for an upright portrait screen
    std::string landscapeImagePath;  // picture address for any other orientation
    bool operator==(const PromotedGame&) const = default;
};
using InterstitialData = PromotedGame;
using BannerData = PromotedGame;

struct InterstitialGamesList {
    std::vector<InterstitialData> interstitialDataList;
    bool operator==(const InterstitialGamesList&) const = default;
};

struct BannerGamesList {
    int32_t bannerRefreshTime = 10;  // seconds between two banner pictures
    std::vector<BannerData> bannerDataList;
    bool operator==(const BannerGamesList&) const = default;
};

struct CrossPromotionData {
    InterstitialGamesList interstitialGamesList;
    BannerGamesList bannerGamesList;
    bool operator==(const CrossPromotionData&) const = default;
};

// Reads the data file's text; nullopt, with the reason in error, when it is not a JSON object of that shape.
std::optional<CrossPromotionData> ReadCrossPromotionData(std::string_view json, std::string& error);

// A store package identifier: at least two dot-separated segments, each a letter followed by letters,
// digits or underscores, 255 characters at most. Anything else is never put in a link or a query.
bool IsPackageIdentifier(std::string_view id);

}  // namespace snackline
