#include "convert/met_geometry.hpp"

#include <gtest/gtest.h>

namespace ketrova {
namespace {

// A tile across 180 degrees, listed from each of its corners in turn: the
// names follow the points, not where the list starts.
TEST(CornersByGeometry, DoNotCareWhereTheRingStarts) {
    const std::array<double, 4> latitude = {-19.19, -9.98, -9.98, -19.17};  // SW NW NE SE
    const std::array<double, 4> longitude = {179.86, -180.0, -172.61, -172.47};
    for (std::size_t start = 0; start < 4; ++start) {
        MetFootprint footprint;
        for (std::size_t i = 0; i < 4; ++i) {
            footprint.latitude[i] = latitude[(start + i) % 4];
            footprint.longitude[i] = longitude[(start + i) % 4];
        }
        std::array<std::size_t, 4> named = CornersByGeometry(footprint);
        const std::array<std::size_t, 4> expected = {1, 2, 3, 0};  // NW NE SE SW of the list
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(footprint.longitude[named[k]], longitude[expected[k]]) << start << k;
            EXPECT_EQ(footprint.latitude[named[k]], latitude[expected[k]]) << start << k;
        }
    }
}

TEST(ContinuousLongitudes, RunOnAcross180AndKeepTheRest) {
    EXPECT_EQ(ContinuousLongitudes({179.5, -179.5, -178, 179}),
              (std::array<double, 4>{179.5, 180.5, 182, 179}));
    EXPECT_EQ(ContinuousLongitudes({-179.5, 179.5, 178, -179}),
              (std::array<double, 4>{-179.5, -180.5, -182, -179}));
    EXPECT_EQ(ContinuousLongitudes({30.2, 31.4, 31.5, 30.3}),
              (std::array<double, 4>{30.2, 31.4, 31.5, 30.3}));
}

}  // namespace
}  // namespace ketrova
