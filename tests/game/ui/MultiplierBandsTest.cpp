// The dial model against the band table: the slices cover the whole swing, bands pay their multiplier,
// and a gap pays what a needle arriving there would hold.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "game/ui/MultiplierBands.h"

namespace snackline {
namespace {

TEST(DialSectors, CoverTheSwingAndAgreeWithTheBands) {
    const std::vector<DialSector>& sectors = DialSectors();
    ASSERT_FALSE(sectors.empty());
    EXPECT_EQ(sectors.front().from, -90.0f);
    EXPECT_EQ(sectors.back().to, 90.0f);
    for (size_t i = 0; i < sectors.size(); ++i) {
        const DialSector& s = sectors[i];
        EXPECT_LT(s.from, s.to) << i;
        if (i > 0) {
            EXPECT_EQ(s.from, sectors[i - 1].to) << i;
        }
        const float middle = (s.from + s.to) / 2.0f;
        EXPECT_EQ(s.multiplier, BandMultiplier(middle < 0.0f ? middle + 360.0f : middle)) << i;
    }
}

// Which slice holds a swing angle (the first whose range contains it).
size_t SectorAt(float swing) {
    const std::vector<DialSector>& sectors = DialSectors();
    for (size_t i = 0; i < sectors.size(); ++i)
        if (swing >= sectors[i].from && swing <= sectors[i].to) return i;
    return sectors.size();
}

TEST(DialSectors, AGapPaysTheBandOnTheNeedlesSideOrWhatTheNeedleHoldsInIt) {
    // {swing angle of the slice, needle z, multiplier held, expected pay}
    const std::vector<std::tuple<float, float, int, int>> cases = {
        {30, 350, 5, 5},    // the wide gap, needle right of it in the x5 band: it arrives with 5
        {30, 300, 3, 5},    // ... from further right it still crosses x5 last
        {30, 60, 3, 3},     // needle left of it in the x3 band: it arrives with 3
        {30, 80, 2, 3},     // ... from the left end it crosses x3 last
        {30, 30, 5, 5},     // needle inside: it pays what the needle holds
        {30, 30, 3, 3},     //
        {30, 14, 4, 4},     // the gap's edges belong to it (14 is in no band)
        {69.5f, 50, 3, 3},  // a one-degree seam takes the band on the needle's side
        {69.5f, 80, 2, 2},  //
        {69.5f, 69.5f, 2, 2}, {-20.5f, 345, 5, 5},  // the seam between x4 and x5
        {-20.5f, 320, 4, 4},  {80, 30, 5, 2},       // a band pays its own multiplier wherever the needle is
        {-35, 10, 5, 4}};
    for (const auto& [swing, needle, held, pay] : cases) {
        const size_t i = SectorAt(swing);
        ASSERT_LT(i, DialSectors().size()) << swing;
        EXPECT_EQ(SectorPay(i, needle, held), pay) << "slice at " << swing << ", needle at " << needle;
    }
}

TEST(BandMultiplier, ReadsTheTableForAnyTurnAndZeroBetweenBands) {
    const std::vector<std::pair<float, int>> cases = {{80, 2}, {-10, 5}, {350, 5}, {710, 5}, {30, 0}, {14, 0}};
    for (const auto& [z, m] : cases) EXPECT_EQ(BandMultiplier(z), m) << z;
    EXPECT_EQ(MultiplierLabel(3), "\u00D73");
}

}  // namespace
}  // namespace snackline
