#include "app/source_info.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/conversion_error.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

using test::TempDir;
using test::TestData;

std::vector<std::string> Extensions(const SourceInfo& info) {
    std::vector<std::string> extensions;
    for (const SourceInfoDestination& d : info.destinations) {
        extensions.push_back(d.extension);
    }
    return extensions;
}

TEST(SourceInfo, TabGivesItsPointsFitSystemAndDestinations) {
    SourceInfo info = DescribeSource(TestData("tab/london.tab"));
    EXPECT_EQ(info.type, "TAB");
    EXPECT_EQ(info.image, "london.bil");
    ASSERT_EQ(info.points.size(), 3u);
    EXPECT_EQ(info.points[2].label, "Pt 3");
    EXPECT_EQ(info.points[2].column, 0);
    EXPECT_EQ(info.points[2].row, 1);
    EXPECT_EQ(info.points[2].x, 297055);
    EXPECT_EQ(info.points[2].y, 5717793);
    ASSERT_TRUE(info.fit.has_value()) << info.fitNote;
    EXPECT_NEAR(info.fit->transform[0], 297055, 1e-6);
    EXPECT_NEAR(info.fit->transform[1], 10, 1e-9);
    EXPECT_NEAR(info.fit->transform[5], -10, 1e-9);
    EXPECT_EQ(info.fit->residuals.size(), 3u);
    EXPECT_NE(info.coordinateSystem.find("PROJCS["), std::string::npos) << info.coordinateSystem;
    EXPECT_EQ(Extensions(info),
              (std::vector<std::string>{"bpw", "tfw", "rsf", "tic", "tab", "points", "csv", "vrt",
                                        "geojson", "gpkg", "shp", "kml"}));
}

TEST(SourceInfo, TicAndRsfGiveTheirRowsAndSayWhyThereIsNoFit) {
    SourceInfo rsf = DescribeSource(TestData("tic_rsf/three.rsf"));
    ASSERT_EQ(rsf.points.size(), 3u);
    EXPECT_EQ(rsf.points[1].label, "2");
    EXPECT_EQ(rsf.points[1].column, 30.5);
    EXPECT_EQ(rsf.points[1].row, 40);
    EXPECT_EQ(rsf.points[1].x, 360.25);
    EXPECT_EQ(rsf.points[1].y, 880);
    EXPECT_EQ(Extensions(rsf),
              (std::vector<std::string>{"tic", "poly", "bpw", "tfw", "rsf", "points", "csv", "tab",
                                        "vrt", "geojson", "gpkg", "shp", "kml"}));

    // The TIC's image y is minus the row.
    SourceInfo tic = DescribeSource(TestData("tic_rsf/three.tic"));
    ASSERT_EQ(tic.points.size(), 3u);
    EXPECT_EQ(tic.points[1].label, "2");
    EXPECT_EQ(tic.points[1].column, 30.5);
    EXPECT_EQ(tic.points[1].row, 40);

    TempDir dir;
    SourceInfo two = DescribeSource(
        dir.Write("two.rsf", "2 2\r\n\"1\" 0 0 0.00 1 2 0.00 1\r\n\"2\" 5 5 0.00 3 4 0.00 1\r\n"));
    EXPECT_EQ(two.points.size(), 2u);
    EXPECT_FALSE(two.fit.has_value());
    EXPECT_EQ(two.fitNote, "a fit needs at least three control points; the file has 2");
}

TEST(SourceInfo, LandsatGivesItsBandsGridAndSystem) {
    SourceInfo info = DescribeSource(TestData("l1g/L71002025_02520010722_MTL.L1G"));
    EXPECT_EQ(info.type, "L1G");
    EXPECT_FALSE(info.bands.empty());
    EXPECT_NE(info.gridSize.find('x'), std::string::npos) << info.gridSize;
    EXPECT_NE(info.coordinateSystem, "");
    EXPECT_TRUE(info.points.empty());
}

TEST(SourceInfo, RefusesWhatItCannotRead) {
    TempDir dir;
    for (const std::string& path : {dir.File("missing.rsf"), dir.Write("notes.txt", "x"),
                                    dir.File("missing.ggt"), TestData("tab/quoted_text.TAB")}) {
        EXPECT_THROW(DescribeSource(path), ConversionError) << path;
    }
}

}  // namespace
}  // namespace ketrova
