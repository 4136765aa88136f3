#include "formats/qgis_points.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/conversion_error.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

using test::TempDir;

struct Row {
    double mapX, mapY, sourceX, sourceY;
    std::int64_t number;
};

struct LayoutCase {
    const char* name;
    const char* text;
    const char* system;
    std::vector<Row> points;
    std::int64_t disabled;
};

class QgisPointsLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(QgisPointsLayouts, ReadEveryEnabledPoint) {
    const LayoutCase& c = GetParam();
    TempDir dir;
    Registration file = ReadQgisPoints(dir.Write("in.points", c.text));
    EXPECT_EQ(file.crs.text, c.system);
    EXPECT_EQ(file.DisabledCount(), static_cast<std::size_t>(c.disabled));
    std::vector<ControlPoint> points = file.EnabledPoints();
    ASSERT_EQ(points.size(), c.points.size());
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        EXPECT_EQ(points[i].mapX, c.points[i].mapX) << i;
        EXPECT_EQ(points[i].mapY, c.points[i].mapY) << i;
        EXPECT_EQ(points[i].column, c.points[i].sourceX) << i;
        EXPECT_EQ(points[i].row, -c.points[i].sourceY) << i;
        EXPECT_EQ(points[i].label, std::to_string(c.points[i].number)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, QgisPointsLayouts,
    ::testing::Values(
        LayoutCase{"qgis326",
                   "#CRS: EPSG:4326\nmapX,mapY,sourceX,sourceY,enable,dX,dY,residual\n"
                   "1,2,3,-4,1,0.5,0.5,0.7\n5,6,7,-8,1,0,0,0\n",
                   "EPSG:4326",
                   {{1, 2, 3, -4, 1}, {5, 6, 7, -8, 2}},
                   0},
        // QGIS 1 to 3.24: pixelX, pixelY; a disabled point is left out but
        // counted, and the next keeps its own number.
        LayoutCase{"qgis2",
                   "mapX,mapY,pixelX,pixelY,enable\r\n1,2,3,-4,0\r\n5,6,7,-8,1\r\n",
                   "",
                   {{5, 6, 7, -8, 2}},
                   1},
        LayoutCase{"four columns",
                   "#CRS: EPSG:3857\nmapX,mapY,sourceX,sourceY\n1,2,3,-4\n",
                   "EPSG:3857",
                   {{1, 2, 3, -4, 1}},
                   0},
        LayoutCase{"tabs of the oldest",
                   "mapX\tmapY\tpixelX\tpixelY\tenable\n1\t2\t3\t-4\t1\n",
                   "",
                   {{1, 2, 3, -4, 1}},
                   0},
        LayoutCase{"blank lines anywhere",
                   "\n#CRS: EPSG:4326\n\nmapX,mapY,sourceX,sourceY,enable\n\n1,2,3,-4,1\n\n\n\n",
                   "EPSG:4326",
                   {{1, 2, 3, -4, 1}},
                   0},
        LayoutCase{"no header", "1,2,3,-4\n", "", {{1, 2, 3, -4, 1}}, 0},
        // QGIS writes up to 20 significant digits: read to the nearest double.
        LayoutCase{"twenty digits",
                   "mapX,mapY,sourceX,sourceY,enable\n"
                   "-82.99790215627142231,42.33625736294315089,665.8094575799722179,"
                   "-65.30250347705143099,1\n",
                   "",
                   {{-82.99790215627142231, 42.33625736294315089, 665.8094575799722179,
                     -65.30250347705143099, 1}},
                   0}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

struct BadCase {
    const char* text;
    std::int64_t line;
    const char* says;
};

class QgisPointsRefused : public ::testing::TestWithParam<BadCase> {};

TEST_P(QgisPointsRefused, NamesTheLine) {
    TempDir dir;
    std::string path = dir.Write("in.points", GetParam().text);
    try {
        ReadQgisPoints(path);
        FAIL() << "read";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.Line(), GetParam().line);
        EXPECT_NE(std::string(error.what()).find(GetParam().says), std::string::npos)
            << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, QgisPointsRefused,
    ::testing::Values(BadCase{"mapX,mapY,sourceX,sourceY\n1,2,3,-4\n\n9,10,11\n", 4,
                              "four numbers"},
                      BadCase{"mapX,mapY,sourceX,sourceY\n1,2,x,-4\n", 2, "four numbers"},
                      BadCase{"mapX,mapY,sourceX,sourceY,enable\n1,2,3,-4,yes\n", 2, "enable"},
                      BadCase{"mapX,mapY,sourceX,sourceY\n\n", 0, "no control point"}));

TEST(QgisNumber, WritesAsQgisDoes) {
    EXPECT_EQ(QgisNumber(297055), "297055");
    EXPECT_EQ(QgisNumber(-0.0), "0");
    EXPECT_EQ(QgisNumber(0.5), "0.5");
    EXPECT_EQ(QgisNumber(-82.99790215627142231), "-82.99790215627142231");
    EXPECT_EQ(QgisNumber(1e-18), "0");
}

TEST(ExactNumber, ReadsBackAsTheSameValue) {
    for (double value : {0.1, 1160000.0, -121.555, 3741040.25, 1e-12, 1e300}) {
        EXPECT_EQ(std::stod(ExactNumber(value)), value) << ExactNumber(value);
    }
    EXPECT_EQ(ExactNumber(-0.0), "0");
}

}  // namespace
}  // namespace ketrova
