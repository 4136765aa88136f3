#include "convert/antimeridian.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ketrova {
namespace {

struct SplitCase {
    const char* name;
    std::vector<FeatureVertex> ring;
    std::size_t parts;
};

class Antimeridian : public ::testing::TestWithParam<SplitCase> {};

bool OnRing(const FeatureVertex& v, const std::vector<FeatureVertex>& ring) {
    return std::any_of(ring.begin(), ring.end(), [&](const FeatureVertex& r) {
        double dx = std::remainder(v.x - r.x, 360.0);
        return std::fabs(dx) < 1e-9 && std::fabs(v.y - r.y) < 1e-9;
    });
}

// Every part within -180..180 and no wider than 180 degrees; its vertices
// are the ring's points or points on the meridian; every ring point is in
// some part; the parts run anticlockwise.
TEST_P(Antimeridian, PartsStayWithinTheWorld) {
    const SplitCase& c = GetParam();
    std::vector<std::vector<FeatureVertex>> parts = SplitAtAntimeridian(c.ring);
    ASSERT_EQ(parts.size(), c.parts);
    for (const std::vector<FeatureVertex>& part : parts) {
        ASSERT_GE(part.size(), 3u);
        double west = 180, east = -180, area = 0;
        for (std::size_t i = 0; i < part.size(); ++i) {
            const FeatureVertex& v = part[i];
            const FeatureVertex& next = part[(i + 1) % part.size()];
            EXPECT_GE(v.x, -180);
            EXPECT_LE(v.x, 180);
            EXPECT_TRUE(OnRing(v, c.ring) || std::fabs(v.x) == 180) << v.x << " " << v.y;
            west = std::min(west, v.x);
            east = std::max(east, v.x);
            area += v.x * next.y - next.x * v.y;
        }
        EXPECT_LE(east - west, 180);
        EXPECT_GT(area, 0);
    }
    for (const FeatureVertex& r : c.ring) {
        bool found = false;
        for (const std::vector<FeatureVertex>& part : parts) {
            found = found || OnRing(r, part);
        }
        EXPECT_TRUE(found) << r.x << " " << r.y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rings, Antimeridian,
    ::testing::Values(
        SplitCase{"inland", {{10, 50}, {12, 50}, {12, 48}, {10, 48}}, 1},
        SplitCase{"clockwise_reversed", {{10, 48}, {12, 48}, {12, 50}, {10, 50}}, 1},
        // A MODIS tile across 180 degrees, as its G-ring lists it.
        SplitCase{"modis_h00v10",
                  {{179.8562498, -19.189007},
                   {-172.4703553, -19.1742697},
                   {-172.614437, -9.9835064},
                   {-179.9996294, -9.9754052}},
                  2},
        SplitCase{"from_the_east", {{-179, 10}, {-179, 12}, {179, 12}, {179, 10}}, 2},
        SplitCase{"beyond_in_the_file", {{178, 10}, {182, 10}, {182, 12}, {178, 12}}, 2},
        SplitCase{"touching", {{170, 10}, {180, 10}, {180, 12}, {170, 12}}, 1},
        // Whole turns off in the file: brought back in one step each.
        SplitCase{"turns_away", {{10, 50}, {732, 50}, {-708, 48}, {10 + 3600, 48}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A longitude no map holds is refused before a ring is made of it; the
// ring itself must still come back at once, whatever it holds.
TEST(AntimeridianOfNoMap, ComesBackAtOnce) {
    for (double longitude : {1e19, 1e300, HUGE_VAL, -HUGE_VAL}) {
        SplitAtAntimeridian({{0, 1}, {longitude, 1}, {1, 0}});
    }
}

}  // namespace
}  // namespace ketrova
