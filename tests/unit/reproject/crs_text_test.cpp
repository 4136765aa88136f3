#include "reproject/crs_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/conversion_error.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

struct DefinitionCase {
    const char* given;
    const char* definition;
};

void PrintTo(const DefinitionCase& c, std::ostream* os) {
    *os << c.given;
}

class SystemDefinitions : public ::testing::TestWithParam<DefinitionCase> {};

// PROJ takes a PROJ string without +type=crs for an operation, not a system.
TEST_P(SystemDefinitions, AreWhatPROJIsGiven) {
    EXPECT_EQ(CrsDefinitionText(GetParam().given), GetParam().definition);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SystemDefinitions,
    ::testing::Values(
        DefinitionCase{"+proj=utm +zone=37 +datum=WGS84",
                       "+proj=utm +zone=37 +datum=WGS84 +type=crs"},
        DefinitionCase{"+proj=utm +zone=37 +type=crs", "+proj=utm +zone=37 +type=crs"},
        DefinitionCase{"+type=crs +proj=longlat", "+type=crs +proj=longlat"},
        DefinitionCase{"+proj=longlat +type=crsx", "+proj=longlat +type=crsx +type=crs"},
        DefinitionCase{"  EPSG:28412 \t", "EPSG:28412"},
        DefinitionCase{"WGS 84 / UTM zone 37N", "WGS 84 / UTM zone 37N"}, DefinitionCase{"", ""}));

TEST(SystemDefinitionFile, HoldsWktOrAPROJStringOnAnyLines) {
    test::TempDir dir;
    std::string wkt = dir.Write("a.prj", "PROJCS[\"x\",\r\n  GEOGCS[\"y\"]]\r\n\r\n");
    EXPECT_EQ(CrsDefinitionText("@" + wkt), "PROJCS[\"x\",\n  GEOGCS[\"y\"]]");
    std::string proj = dir.Write("b.proj", "+proj=utm +zone=37\n");
    EXPECT_EQ(CrsDefinitionText(" @" + proj), "+proj=utm +zone=37 +type=crs");
}

TEST(SystemDefinitionFile, ThatCannotServeIsAnErrorNamingIt) {
    test::TempDir dir;
    std::string blank = dir.Write("blank.prj", " \r\n\r\n");
    for (const std::string& path : {dir.File("missing.prj"), blank}) {
        try {
            CrsDefinitionText("@" + path);
            ADD_FAILURE() << path << " served";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.File(), path);
        }
    }
}

TEST(PresetSystems, AreTheZonesAndTheAlbersEntries) {
    EXPECT_TRUE(IsPresetCrs("GK Zone 06"));
    EXPECT_TRUE(IsPresetCrs("GK Zone 28"));
    EXPECT_TRUE(IsPresetCrs("Alb-Syb"));
    EXPECT_FALSE(IsPresetCrs("GK Zone 29"));
    EXPECT_FALSE(IsPresetCrs("Albers - Syberia"));
    EXPECT_FALSE(IsPresetCrs("gk zone 12"));
}

}  // namespace
}  // namespace ketrova
