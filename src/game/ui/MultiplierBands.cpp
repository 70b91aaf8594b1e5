// MultiplierBands: the band lookup and the dial model built from the same table.
#include "game/ui/MultiplierBands.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"

namespace snackline {

namespace {

constexpr float kSwingEnd = 90.0f;

// fmod keeps the sign, so -20 stays -20 and becomes 340, while 360 becomes 0.
float Normalised(float z) {
    z = std::fmod(z, 360.0f);
    return z < 0.0f ? z + 360.0f : z;
}

std::vector<DialSector> BuildSectors() {
    std::vector<DialSector> bands;
    for (const MultiplierBand& b : kMultiplierBands) {
        // A band above 180 degrees lies right of straight up: 340..360 is -20..0 of the swing.
        const float shift = b.low >= 180.0f ? -360.0f : 0.0f;
        bands.push_back({std::max(b.low + shift, -kSwingEnd), std::min(b.high + shift, kSwingEnd), b.multiplier});
    }
    // The table is not in swing order, and the walk below needs ascending starts to find the gaps.
    std::sort(bands.begin(), bands.end(), [](const DialSector& a, const DialSector& b) { return a.from < b.from; });
    std::vector<DialSector> out;
    float cursor = -kSwingEnd;
    for (const DialSector& b : bands) {
        if (b.from > cursor) out.push_back({cursor, b.from, 0});
        // The bands -20..0 and 0..14 both pay 5 and become one slice, -20..14. A gap pushed just
        // above has multiplier 0 and so prevents a merge across it.
        if (!out.empty() && out.back().multiplier == b.multiplier && out.back().to == b.from)
            out.back().to = b.to;
        else
            out.push_back(b);
        cursor = std::max(cursor, b.to);
    }
    if (cursor < kSwingEnd) out.push_back({cursor, kSwingEnd, 0});
    return out;
}

}  // namespace

float NeedleAngle(const platform::Transform& needle) {
    // Rounding can reach a full turn: 359.9996 becomes 360, which Normalised brings back to 0.
    return Normalised(std::round(needle.localEulerAngles().z * 1000.0f) / 1000.0f);
}

// Both limits are excluded: -10 becomes 350 and pays 5, but exactly 0, 14 or 70 gives 0.
int BandMultiplier(float z) {
    z = Normalised(z);
    for (const MultiplierBand& band : kMultiplierBands)
        if (z > band.low && z < band.high) return band.multiplier;
    return 0;
}

std::string MultiplierLabel(int multiplier) {
    return "\u00D7" + std::to_string(multiplier);
}

const std::vector<DialSector>& DialSectors() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<DialSector> sectors = BuildSectors();
    return sectors;
}

}  // namespace snackline
