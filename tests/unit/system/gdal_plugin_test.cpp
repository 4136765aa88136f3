/*
 * Calls GDAL through the table of functions that Gdal hands out and checks the results by value.
 * Plugin fetches that table for both tests and turns a failed load into a test failure with its
 * reason. The tests then convert MapInfo CoordSys clauses to WKT and fit an affine transform to
 * control points, with one input in each that must be refused with an error text.
 */
#include "system/gdal_plugin.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace ketrova {
namespace {

// After a failed load the caller still gets a valid reference, to a static empty table. The
// callers therefore assert that a function pointer is not null before they call through it.
const GdalPlugin& Plugin() {
    std::string reason;
    const GdalPlugin* gdal = Gdal(&reason);
    if (gdal == nullptr) {
        ADD_FAILURE() << reason;
        static const GdalPlugin none;
        return none;
    }
    return *gdal;
}

TEST(GdalPlugin, CoordSysBecomesTheSystemGdalReads) {
    const GdalPlugin& gdal = Plugin();
    ASSERT_NE(gdal.CoordSysToEsriWkt, nullptr);
    std::string error;
    // UTM zone 31 north on WGS 84, as MapInfo writes it.
    std::string esri = gdal.CoordSysToEsriWkt(
        "CoordSys Earth Projection 8, 104, \"m\", 3, 0, 0.9996, 500000, 0", error);
    EXPECT_EQ(error, "");
    EXPECT_NE(esri.find("PROJCS["), std::string::npos) << esri;
    EXPECT_NE(esri.find("Transverse_Mercator"), std::string::npos) << esri;
    EXPECT_NE(esri.find("D_WGS_1984"), std::string::npos) << esri;
    std::string wkt = gdal.CoordSysToWkt("CoordSys Earth Projection 1, 104", error);
    EXPECT_NE(wkt.find("GEOGCS["), std::string::npos) << wkt;
    // A refusal is an empty result together with a filled error.
    EXPECT_EQ(gdal.CoordSysToEsriWkt("CoordSys nonsense", error), "");
    EXPECT_NE(error, "");
}

TEST(GdalPlugin, FitsAnAffineTransformOrSaysWhyNot) {
    const GdalPlugin& gdal = Plugin();
    ASSERT_NE(gdal.FitGeoTransform, nullptr);
    // x = 1000 + 2 * pixel, y = 5000 - 3 * line.
    std::vector<GroundControlPoint> points = {
        {"1", 0, 0, 1000, 5000}, {"2", 100, 0, 1200, 5000}, {"3", 0, 50, 1000, 4850}};
    double transform[6] = {};
    std::string error;
    ASSERT_TRUE(gdal.FitGeoTransform(points, transform, error)) << error;
    // In GDAL's order x = t0 + t1 * pixel + t2 * line and y = t3 + t4 * pixel + t5 * line. Point 3
    // checks it: y = 5000 - 3 * 50 = 4850.
    const double expected[6] = {1000, 2, 0, 5000, 0, -3};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(transform[i], expected[i], 1e-9) << i;
    }
    points[2] = {"3", 200, 0, 1400, 5000};  // all on one line
    EXPECT_FALSE(gdal.FitGeoTransform(points, transform, error));
    EXPECT_NE(error, "");
}

}  // namespace
}  // namespace ketrova
