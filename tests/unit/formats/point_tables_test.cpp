#include "formats/point_tables.hpp"

#include <gtest/gtest.h>

#include "core/conversion_error.hpp"
#include "formats/qgis_points.hpp"
#include "formats/tab_registration.hpp"
#include "support/test_support.hpp"
#include "text/text_writer.hpp"

namespace ketrova {
namespace {

using test::TempDir;

struct LayoutCase {
    const char* name;
    const char* file;
    const char* text;
    Registration (*read)(const std::string& path);
};

Registration ReadTab(const std::string& path) {
    return ReadTabRegistration(path);
}

// One point, the upper-left corner of pixel (10, 20) tied to (500, 600), in
// each layout's own words: every reader gives the same point, in GDAL's
// pixel convention, whatever sign the layout gives the row.
class OnePointInEveryLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(OnePointInEveryLayout, ReadsAsTheSamePoint) {
    TempDir dir;
    Registration read = GetParam().read(dir.Write(GetParam().file, GetParam().text));
    ASSERT_EQ(read.points.size(), 1u);
    const ControlPoint& point = read.points[0];
    EXPECT_EQ(point.column, 10);
    EXPECT_EQ(point.row, 20);
    EXPECT_EQ(point.mapX, 500);
    EXPECT_EQ(point.mapY, 600);
    EXPECT_TRUE(point.enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, OnePointInEveryLayout,
    ::testing::Values(
        LayoutCase{"rsf", "a.rsf", "2 1\r\n\"1\" 20 10 0.00 600 500 0.00 1\r\n",
                   ReadRsfRegistration},
        // Some writers sign an RSF's rows; they count downward all the same.
        LayoutCase{"rsf_signed", "a.rsf", "2 1\r\n\"1\" -20 10 0.00 600 500 0.00 1\r\n",
                   ReadRsfRegistration},
        LayoutCase{"tic", "a.tic", "10 -20 500 600\r\n", ReadTicRegistration},
        LayoutCase{"tic_unsigned", "a.tic", "10 20 500 600\r\n", ReadTicRegistration},
        LayoutCase{"points", "a.points", "mapX,mapY,sourceX,sourceY,enable\n500,600,10,-20,1\n",
                   ReadQgisPoints},
        LayoutCase{"tab", "a.tab",
                   "!table\r\nDefinition Table\r\n  File \"a.tif\"\r\n  Type \"RASTER\"\r\n"
                   "  (500,600) (10,20) Label \"1\"\r\n",
                   ReadTab},
        // A map pair without its ")", as GDAL reads it.
        LayoutCase{"tab_unclosed", "a.tab",
                   "!table\r\nDefinition Table\r\n  (500,600 (10,20) Label \"1\",\r\n", ReadTab},
        // A registration without its Type line is still one.
        LayoutCase{"tab_untyped", "a.tab",
                   "!table\r\nDefinition Table\r\n  (500,600) (10,20) Label \"1\"\r\n", ReadTab}),
    [](const auto& info) { return std::string(info.param.name); });

// A point line that cannot be read is quoted as it stands in the file.
TEST(TabPointLine, RefusedAsRead) {
    TempDir dir;
    try {
        ReadTabRegistration(
            dir.Write("a.tab", "!table\r\nDefinition Table\r\n  (1,2 (3) Label \"x\"\r\n"));
        FAIL() << "read";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.Line(), 3);
        EXPECT_NE(error.Description().find("'(1,2 (3) Label \"x\"'"), std::string::npos)
            << error.Description();
    }
}

// What the tables write reads back as what was written: rows positive in
// the RSF, minus the row in the TIC.
TEST(PointTables, WriteWhatTheyRead) {
    TempDir dir;
    const std::vector<ControlPoint> points = {{"NW", 0.5, 0.5, 100, 200},
                                              {"SE", 99.5, 49.5, 300, 100}};
    for (bool rsf : {true, false}) {
        std::string path = dir.Path().string() + (rsf ? "/w.rsf" : "/w.tic");
        TextWriter out(path);
        if (rsf) {
            WriteRsfRegistration(out, points, RsfLabels::Own);
        } else {
            WriteTicRegistration(out, points);
        }
        out.Close();
        Registration back = rsf ? ReadRsfRegistration(path) : ReadTicRegistration(path);
        ASSERT_EQ(back.points.size(), points.size()) << path;
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(back.points[i].column, points[i].column) << path << i;
            EXPECT_EQ(back.points[i].row, points[i].row) << path << i;
            EXPECT_EQ(back.points[i].mapX, points[i].mapX) << path << i;
            EXPECT_EQ(back.points[i].mapY, points[i].mapY) << path << i;
        }
        EXPECT_EQ(back.points[1].label, rsf ? "SE" : "2");
    }
    EXPECT_EQ(test::ReadBytes(dir.Path().string() + "/w.tic"),
              "0.5 -0.5 100 200\r\n99.5 -49.5 300 100\r\n");
}

}  // namespace
}  // namespace ketrova
