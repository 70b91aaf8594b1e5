// The dial model against the band table: the slices cover the whole swing, and each band pays its
// multiplier while the gaps between them pay nothing of their own.
#include <gtest/gtest.h>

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

TEST(BandMultiplier, ReadsTheTableForAnyTurnAndZeroBetweenBands) {
    const std::vector<std::pair<float, int>> cases = {{80, 2}, {-10, 5}, {350, 5}, {710, 5}, {30, 0}, {14, 0}};
    for (const auto& [z, m] : cases) EXPECT_EQ(BandMultiplier(z), m) << z;
    EXPECT_EQ(MultiplierLabel(3), "\u00D73");
}

}  // namespace
}  // namespace snackline
