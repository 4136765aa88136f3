#include "reproject/geodb.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app/install_layout.hpp"
#include "core/conversion_error.hpp"
#include "reproject/presets.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

using test::TempDir;

TEST(ShippedDatabase, HoldsTheZonesTheAlbersSystemsTheDatumAndTheUnit) {
    GeoDatabase db = ReadGeoDatabase(DefaultGeoCalcDbPath());

    std::optional<std::size_t> zones = db.FindGroup("GK-PULKOVO");
    ASSERT_TRUE(zones);
    const GeoGroupRecord& gk = db.groups[*zones];
    ASSERT_EQ(gk.systems.size(), kInputSystems.size());
    for (std::size_t i = 0; i < kInputSystems.size(); ++i) {
        int zone = static_cast<int>(i) + 6;
        SCOPED_TRACE(gk.systems[i].name);
        EXPECT_EQ(gk.systems[i].name, kInputSystems[i]);
        const std::string& definition = gk.systems[i].definition;
        EXPECT_NE(definition.find("+proj=tmerc "), std::string::npos);
        EXPECT_NE(definition.find(" +k=1 "), std::string::npos);
        EXPECT_NE(definition.find(" +lon_0=" + std::to_string(6 * zone - 3) + " "),
                  std::string::npos);
        EXPECT_NE(definition.find(" +x_0=" + std::to_string(zone * 1000000 + 500000) + " "),
                  std::string::npos);
        EXPECT_NE(definition.find(" +ellps=krass "), std::string::npos);
        EXPECT_EQ(definition.find("towgs84"), std::string::npos);
    }

    std::optional<std::size_t> albers = db.FindGroup("EXAMPLE");
    ASSERT_TRUE(albers);
    const char* meridians[] = {"45", "90", "135"};
    for (std::size_t i = 0; i < kOutputSystems.size(); ++i) {
        std::optional<std::size_t> system = db.FindSystem(*albers, kOutputSystems[i].systemName);
        ASSERT_TRUE(system) << kOutputSystems[i].systemName;
        const std::string& definition = db.groups[*albers].systems[*system].definition;
        EXPECT_NE(definition.find("+proj=aea "), std::string::npos);
        EXPECT_NE(definition.find(" +lat_1=52 +lat_2=64 "), std::string::npos);
        EXPECT_NE(definition.find(std::string(" +lon_0=") + meridians[i] + " "), std::string::npos);
        EXPECT_NE(definition.find(" +ellps=krass "), std::string::npos);
    }

    EXPECT_TRUE(db.FindDatum("PULKOVO 1942"));
    std::optional<std::size_t> metres = db.FindUnit("METERS");
    ASSERT_TRUE(metres);
    EXPECT_EQ(db.units[*metres].metres, 1.0);
}

TEST(DatabaseFile, ReadsNamesWithBlanksCommentsAndEveryLineEnd) {
    TempDir dir;
    std::string path = dir.Write("geocalc.dat",
                                 "# comment\r\n"
                                 "\r\n"
                                 "  GROUP   \"Group One\"  \r"
                                 "SYSTEM \"A b\"   +proj=longlat +type=crs  \n"
                                 "GROUP \"Two\"\n"
                                 "\t# indented comment\n"
                                 "SYSTEM \"A b\" +proj=merc +type=crs\n"
                                 "UNIT \"FEET\" 0.3048\n"
                                 "DATUM \"D\" +ellps=GRS80");
    GeoDatabase db = ReadGeoDatabase(path);
    ASSERT_EQ(db.groups.size(), 2u);
    EXPECT_EQ(db.groups[0].name, "Group One");
    ASSERT_EQ(db.groups[0].systems.size(), 1u);
    EXPECT_EQ(db.groups[0].systems[0].name, "A b");
    EXPECT_EQ(db.groups[0].systems[0].definition, "+proj=longlat +type=crs");
    EXPECT_EQ(db.groups[0].systems[0].line, 4);
    // The same name in another group is another system.
    EXPECT_EQ(db.FindSystem(1, "A b"), std::optional<std::size_t>(0));
    EXPECT_EQ(db.groups[1].systems[0].line, 7);
    EXPECT_FALSE(db.FindSystem(0, "a b"));
    EXPECT_EQ(db.units[*db.FindUnit("FEET")].metres, 0.3048);
    EXPECT_EQ(db.datums[*db.FindDatum("D")].definition, "+ellps=GRS80");
    EXPECT_FALSE(db.FindGroup("two"));
}

struct MalformedCase {
    const char* text;
    std::int64_t line;
    const char* reason;
};

// Tests are named by what they expect, not by the bytes of the case.
void PrintTo(const MalformedCase& c, std::ostream* os) {
    for (const char* p = c.text; *p != '\0'; ++p) {
        *os << (*p == '\n' ? "\\n" : *p == '\r' ? "\\r" : std::string(1, *p));
    }
}

class MalformedDatabase : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedDatabase, IsRefusedWithItsLine) {
    TempDir dir;
    std::string path = dir.Write("geocalc.dat", GetParam().text);
    try {
        ReadGeoDatabase(path);
        FAIL() << "read without an error";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.File(), path);
        EXPECT_EQ(error.Line(), GetParam().line);
        EXPECT_NE(error.Description().find(GetParam().reason), std::string::npos)
            << error.Description();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedDatabase,
    ::testing::Values(
        MalformedCase{"GROUP \"G\"\nPROJECTION \"x\" +proj=merc\n", 2, "unknown record"},
        MalformedCase{"# first\nSYSTEM \"S\" +proj=merc +type=crs\n", 2, "before any GROUP"},
        MalformedCase{"GROUP G\n", 1, "a name in double quotes"},
        MalformedCase{"GROUP\n", 1, "a name in double quotes"},
        MalformedCase{"GROUP \"G\nSYSTEM \"S\" x\n", 1, "no closing double quote"},
        MalformedCase{"GROUP \"  \"\n", 1, "the name is empty"},
        MalformedCase{"GROUP \"G\" extra\n", 1, "unexpected text"},
        MalformedCase{"GROUP \"G\"\nSYSTEM \"S\"\n", 2, "lacks a PROJ definition"},
        MalformedCase{"GROUP \"G\"\nSYSTEM \"S\" a\nSYSTEM \"S\" b\n", 3, "a second coordinate"},
        MalformedCase{"GROUP \"G\"\r\nGROUP \"G\"\r\n", 2, "a second group"},
        MalformedCase{"DATUM \"D\" x\nDATUM \"D\" y\n", 2, "a second datum"},
        MalformedCase{"UNIT \"M\" 1\nUNIT \"M\" 1\n", 2, "a second linear unit"},
        MalformedCase{"UNIT \"M\" one\n", 1, "positive number of metres"},
        MalformedCase{"UNIT \"M\" 0\n", 1, "positive number of metres"},
        MalformedCase{"UNIT \"M\" -1\n", 1, "positive number of metres"},
        MalformedCase{"UNIT \"M\" 1 m\n", 1, "positive number of metres"},
        MalformedCase{"UNIT \"M\"\n", 1, "lacks its length"}));

TEST(DatabaseFile, MissingFileIsAConversionError) {
    TempDir dir;
    try {
        ReadGeoDatabase(dir.File("geocalc.dat"));
        FAIL() << "read without an error";
    } catch (const ConversionError& error) {
        EXPECT_NE(error.Description().find("cannot open for reading"), std::string::npos);
    }
}

}  // namespace
}  // namespace ketrova
