// The win panel's needle bands: which multiplier a needle angle pays. The claim rule (UIManager) and
// the dial that shows it (the main scene's layout) both read kMultiplierBands, so they cannot disagree.
// Between the bands lie gaps where the needle keeps the multiplier of the last band it crossed: what a
// gap pays depends on the way the needle came in, so the dial model marks gaps as paying nothing of
// their own.
#pragma once

#include <string>
#include <vector>

namespace platform {
class Transform;
}

namespace snackline {

// Needle z angles (degrees, 0 <= z < 360) strictly between low and high pay `multiplier`.
struct MultiplierBand {
    float low, high;
    int multiplier;
};

// Tested in this order; the first match wins.
inline constexpr MultiplierBand kMultiplierBands[] = {{70, 90, 2},   {45, 69, 3},   {0, 14, 5},   {340, 360, 5},
                                                      {310, 339, 4}, {290, 309, 3}, {270, 289, 2}};

// The needle's z angle in [0, 360), rounded to a thousandth of a degree: the rotation is kept as a
// quaternion, and reading it back carries a few micro-degrees of noise that must not move an angle
// sitting on a seam of the table across it.
float NeedleAngle(const platform::Transform& needle);

// The multiplier of the first band containing z (degrees, any turn), or 0 when z lies in no band.
int BandMultiplier(float z);

// How a multiplier is written on the dial and the claim button: a times sign and the number ("×3").
std::string MultiplierLabel(int multiplier);

// One slice of the dial in swing degrees (-90 is the needle's right end, 0 straight up, +90 its left end),
// from `from` to `to`. multiplier 0 marks a gap between bands.
struct DialSector {
    float from, to;
    int multiplier;
};

// The dial's slices over the whole swing (-90 to +90), in order: bands (touching bands of the same
// multiplier merged into one) and the gaps of positive width between them.
const std::vector<DialSector>& DialSectors();

}  // namespace snackline
