#include "reproject/geocalc.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.hpp"

namespace ketrova {
namespace {

using test::TempDir;
using test::TestData;

constexpr const char* kZone12 =
    "+proj=tmerc +lat_0=0 +lon_0=69 +k=1 +x_0=12500000 +y_0=0 +ellps=krass +units=m +no_defs "
    "+type=crs";

// cs2cs from zone 12 to the Siberian Albers system of the small database.
constexpr double kSourceX = 12600000;
constexpr double kSourceY = 6000000;
constexpr double kAlbersX = -1252329.696155499;
constexpr double kAlbersY = 5624540.883776507;

GeoCalcHandle Open(const std::string& path) {
    GeoCalcHandle db = GeoCalc_DBConnect(path);
    EXPECT_NE(db, 0);
    EXPECT_NE(GeoCalc_DBOpen(db, 0), 0) << GeoCalcLastError(db);
    return db;
}

// A connection to the small database, closed at the end of each test.
class GeoCalcLayer : public ::testing::Test {
  protected:
    void SetUp() override { db_ = Open(TestData("geocalc/small.dat")); }
    void TearDown() override { GeoCalc_ObjectRelease(db_); }

    GeoCalcHandle System(const char* group, const char* name) {
        GeoCalcHandle groupHandle = GeoCalc_CoordSysGroupRead(db_, group, 1);
        EXPECT_NE(groupHandle, 0);
        GeoCalcHandle system = GeoCalc_CoordSysRead2(db_, groupHandle, name, 0);
        GeoCalc_ObjectRelease(groupHandle);
        return system;
    }

    GeoCalcHandle db_ = 0;
};

TEST_F(GeoCalcLayer, ReadsTheCallSequenceAndConvertsLikeCs2cs) {
    GeoCalcHandle sourceGroup = GeoCalc_CoordSysGroupRead(db_, "GK-PULKOVO", 1);
    GeoCalcHandle source = GeoCalc_CoordSysRead2(db_, sourceGroup, "GK Zone 12", 0);
    GeoCalcHandle datum = GeoCalc_DatumRead(db_, "PULKOVO 1942", 1);
    GeoCalcHandle unit = GeoCalc_LinearUnitRead(db_, "METERS", 1);
    GeoCalcHandle targetGroup = GeoCalc_CoordSysGroupRead(db_, "EXAMPLE", 1);
    GeoCalcHandle target = GeoCalc_CoordSysRead2(db_, targetGroup, "Albers - Syberia", 0);
    GeoCalcHandle all[] = {sourceGroup, source, datum, unit, targetGroup, target};
    for (GeoCalcHandle handle : all) {
        EXPECT_GT(handle, 0);
        EXPECT_NE(handle, db_);
    }
    EXPECT_NE(GeoCalc_CoordSysSetGroup(source, sourceGroup), 0);
    EXPECT_NE(GeoCalc_CoordSysSetUnit(source, unit), 0);
    EXPECT_NE(GeoCalc_CoordSysSetGroup(target, targetGroup), 0);
    EXPECT_NE(GeoCalc_CoordSysSetUnit(target, unit), 0);

    double from[2] = {kSourceX, kSourceY};
    double to[2] = {0, 0};
    ASSERT_NE(GeoCalc_CoordSysConvertXy(source, from, target, to), 0) << GeoCalcLastError(db_);
    EXPECT_NEAR(to[0], kAlbersX, 1e-6);
    EXPECT_NEAR(to[1], kAlbersY, 1e-6);
    EXPECT_EQ(from[0], kSourceX);

    for (GeoCalcHandle handle : all) {
        EXPECT_NE(GeoCalc_ObjectRelease(handle), 0);
    }
}

TEST_F(GeoCalcLayer, NamesTheDatabaseDoesNotHoldGiveNoObject) {
    GeoCalcHandle group = GeoCalc_CoordSysGroupRead(db_, "GK-PULKOVO", 1);
    EXPECT_EQ(GeoCalc_CoordSysRead2(db_, group, "GK Zone 13", 0), 0);
    EXPECT_NE(GeoCalcLastError(db_).find("'GK Zone 13'"), std::string::npos);
    EXPECT_EQ(GeoCalc_CoordSysRead2(db_, group, "gk zone 12", 0), 0);
    EXPECT_EQ(GeoCalc_CoordSysRead2(db_, group, "", 0), 0);
    // A system is found only in the group it belongs to.
    GeoCalcHandle other = GeoCalc_CoordSysGroupRead(db_, "EXAMPLE", 1);
    EXPECT_EQ(GeoCalc_CoordSysRead2(db_, other, "GK Zone 12", 0), 0);
    EXPECT_EQ(GeoCalc_CoordSysRead2(db_, 0, "GK Zone 12", 0), 0);
    EXPECT_EQ(GeoCalc_CoordSysGroupRead(db_, "GK-KRASOVSKY", 1), 0);
    EXPECT_NE(GeoCalcLastError(db_).find("'GK-KRASOVSKY'"), std::string::npos);
    EXPECT_EQ(GeoCalc_DatumRead(db_, "WGS 84", 1), 0);
    EXPECT_EQ(GeoCalc_LinearUnitRead(db_, "FEET", 1), 0);
    GeoCalc_ObjectRelease(group);
    GeoCalc_ObjectRelease(other);
}

TEST_F(GeoCalcLayer, ReleasedHandlesAreRefusedAlsoWhenTheirPlaceIsReused) {
    GeoCalcHandle source = System("GK-PULKOVO", "GK Zone 12");
    GeoCalcHandle target = System("EXAMPLE", "Albers - Syberia");
    ASSERT_NE(GeoCalc_ObjectRelease(source), 0);
    EXPECT_EQ(GeoCalc_ObjectRelease(source), 0);

    double from[2] = {kSourceX, kSourceY};
    double to[2] = {7, 8};
    EXPECT_EQ(GeoCalc_CoordSysConvertXy(source, from, target, to), 0);
    EXPECT_EQ(to[0], 7);
    EXPECT_EQ(to[1], 8);

    GeoCalcHandle again = System("GK-PULKOVO", "GK Zone 12");
    EXPECT_NE(again, source);
    EXPECT_EQ(GeoCalc_CoordSysConvertXy(source, from, target, to), 0);
    EXPECT_NE(GeoCalc_CoordSysConvertXy(again, from, target, to), 0);
    EXPECT_EQ(GeoCalc_ObjectRelease(0), 0);
    EXPECT_EQ(GeoCalc_ObjectRelease(-5), 0);
    GeoCalc_ObjectRelease(again);
    GeoCalc_ObjectRelease(target);
}

TEST_F(GeoCalcLayer, ObjectsOfAnotherKindAreRefused) {
    GeoCalcHandle group = GeoCalc_CoordSysGroupRead(db_, "GK-PULKOVO", 1);
    GeoCalcHandle source = GeoCalc_CoordSysRead2(db_, group, "GK Zone 12", 0);
    GeoCalcHandle unit = GeoCalc_LinearUnitRead(db_, "METERS", 1);
    EXPECT_EQ(GeoCalc_CoordSysSetGroup(source, unit), 0);
    EXPECT_EQ(GeoCalc_CoordSysSetUnit(source, group), 0);
    EXPECT_EQ(GeoCalc_CoordSysSetUnit(group, unit), 0);
    EXPECT_EQ(GeoCalc_CoordSysRead2(db_, unit, "GK Zone 12", 0), 0);
    EXPECT_EQ(GeoCalc_CoordSysGroupRead(group, "GK-PULKOVO", 1), 0);
    double pair[2] = {kSourceX, kSourceY};
    EXPECT_EQ(GeoCalc_CoordSysConvertXy(group, pair, source, pair), 0);
    for (GeoCalcHandle handle : {group, source, unit}) {
        GeoCalc_ObjectRelease(handle);
    }
}

TEST_F(GeoCalcLayer, TheUnitScalesBothSidesOfAConversion) {
    GeoCalcHandle source = System("GK-PULKOVO", "GK Zone 12");
    GeoCalcHandle target = System("EXAMPLE", "Albers - Syberia");
    GeoCalcHandle kilometres = GeoCalc_LinearUnitRead(db_, "KILOMETERS", 1);
    ASSERT_NE(GeoCalc_CoordSysSetUnit(source, kilometres), 0);
    ASSERT_NE(GeoCalc_CoordSysSetUnit(target, kilometres), 0);
    double from[2] = {kSourceX / 1000, kSourceY / 1000};
    double to[2] = {0, 0};
    ASSERT_NE(GeoCalc_CoordSysConvertXy(source, from, target, to), 0);
    EXPECT_NEAR(to[0], kAlbersX / 1000, 1e-9);
    EXPECT_NEAR(to[1], kAlbersY / 1000, 1e-9);
    for (GeoCalcHandle handle : {source, target, kilometres}) {
        GeoCalc_ObjectRelease(handle);
    }
}

TEST_F(GeoCalcLayer, APointOutsideTheProjectionFailsAndLeavesTheResult) {
    GeoCalcHandle source = System("GK-PULKOVO", "GK Zone 12");
    GeoCalcHandle target = System("EXAMPLE", "Albers - Syberia");
    double from[2] = {42500000, 0};
    double to[2] = {1, 2};
    EXPECT_EQ(GeoCalc_CoordSysConvertXy(source, from, target, to), 0);
    EXPECT_EQ(to[0], 1);
    EXPECT_EQ(to[1], 2);
    EXPECT_FALSE(GeoCalcLastError(db_).empty());
    // The transformation stays usable for the next point.
    from[0] = kSourceX;
    from[1] = kSourceY;
    ASSERT_NE(GeoCalc_CoordSysConvertXy(source, from, target, to), 0);
    EXPECT_NEAR(to[0], kAlbersX, 1e-6);
    GeoCalc_ObjectRelease(source);
    GeoCalc_ObjectRelease(target);
}

TEST_F(GeoCalcLayer, ConvertsOnlyBetweenSystemsOfOneConnection) {
    GeoCalcHandle second = Open(TestData("geocalc/small.dat"));
    GeoCalcHandle source = System("GK-PULKOVO", "GK Zone 12");
    GeoCalcHandle group = GeoCalc_CoordSysGroupRead(second, "EXAMPLE", 1);
    GeoCalcHandle target = GeoCalc_CoordSysRead2(second, group, "Albers - Syberia", 0);
    ASSERT_NE(target, 0);
    EXPECT_EQ(GeoCalc_CoordSysRead2(db_, group, "Albers - Syberia", 0), 0);
    EXPECT_EQ(GeoCalc_CoordSysSetGroup(source, group), 0);
    double pair[2] = {kSourceX, kSourceY};
    EXPECT_EQ(GeoCalc_CoordSysConvertXy(source, pair, target, pair), 0);
    GeoCalc_ObjectRelease(source);
    GeoCalc_ObjectRelease(group);
    GeoCalc_ObjectRelease(target);
    GeoCalc_ObjectRelease(second);
}

TEST_F(GeoCalcLayer, AClosedConnectionStopsItsObjects) {
    GeoCalcHandle second = Open(TestData("geocalc/small.dat"));
    GeoCalcHandle group = GeoCalc_CoordSysGroupRead(second, "GK-PULKOVO", 1);
    GeoCalcHandle source = GeoCalc_CoordSysRead2(second, group, "GK Zone 12", 0);
    ASSERT_NE(GeoCalc_ObjectRelease(second), 0);
    double pair[2] = {kSourceX, kSourceY};
    EXPECT_EQ(GeoCalc_CoordSysConvertXy(source, pair, source, pair), 0);
    EXPECT_EQ(GeoCalc_CoordSysGroupRead(second, "GK-PULKOVO", 1), 0);
    EXPECT_EQ(GeoCalc_DBOpen(second, 0), 0);
    // Their handles can still be released.
    EXPECT_NE(GeoCalc_ObjectRelease(source), 0);
    EXPECT_NE(GeoCalc_ObjectRelease(group), 0);
}

TEST(GeoCalcDatabase, MissingFileDoesNotOpen) {
    TempDir dir;
    GeoCalcHandle db = GeoCalc_DBConnect(dir.File("geocalc.dat"));
    ASSERT_NE(db, 0);
    EXPECT_EQ(GeoCalc_DBOpen(db, 0), 0);
    EXPECT_NE(GeoCalcLastError(db).find("cannot open for reading"), std::string::npos);
    EXPECT_EQ(GeoCalc_CoordSysGroupRead(db, "GK-PULKOVO", 1), 0);
    GeoCalc_ObjectRelease(db);
}

struct BadDefinitionCase {
    const char* definition;
    const char* reason;
};

// Tests are named by what they expect, not by the bytes of the case.
void PrintTo(const BadDefinitionCase& c, std::ostream* os) {
    *os << c.definition;
}

class GeoCalcBadDefinition : public ::testing::TestWithParam<BadDefinitionCase> {};

// PROJ judges the definitions when the database opens, so a bad one is
// reported on its own line rather than at the first point.
TEST_P(GeoCalcBadDefinition, DoesNotOpenAndNamesTheLine) {
    TempDir dir;
    std::string path =
        dir.Write("geocalc.dat", std::string("GROUP \"G\"\nSYSTEM \"Good\" ") + kZone12 +
                                     "\nSYSTEM \"Bad\" " + GetParam().definition + "\n");
    GeoCalcHandle db = GeoCalc_DBConnect(path);
    EXPECT_EQ(GeoCalc_DBOpen(db, 0), 0);
    std::string error = GeoCalcLastError(db);
    EXPECT_NE(error.find(path + ":3: coordinate system 'Bad'"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    GeoCalc_ObjectRelease(db);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GeoCalcBadDefinition,
    ::testing::Values(BadDefinitionCase{"+proj=nosuchprojection +type=crs", "Unknown projection"},
                      BadDefinitionCase{"+proj=tmerc +ellps=krass", "+type=crs"},
                      BadDefinitionCase{"garbage", ""}));

TEST(GeoCalcDatabase, MalformedFileDoesNotOpenAndNamesTheLine) {
    TempDir dir;
    std::string path = dir.Write("geocalc.dat", "GROUP \"G\"\n\nSYSTEM \"S\"\n");
    GeoCalcHandle db = GeoCalc_DBConnect(path);
    EXPECT_EQ(GeoCalc_DBOpen(db, 0), 0);
    EXPECT_NE(GeoCalcLastError(db).find(path + ":3:"), std::string::npos);
    GeoCalc_ObjectRelease(db);
}

TEST(GeoCalcDatabase, XIsTheEastingWhateverAxisOrderADefinitionDeclares) {
    TempDir dir;
    // Both EPSG systems put the north axis first: latitude before longitude,
    // northing before easting.
    std::string path = dir.Write("geocalc.dat",
                                 "GROUP \"G\"\nSYSTEM \"Zone\" EPSG:28412\n"
                                 "SYSTEM \"Geographic\" EPSG:4284\n");
    GeoCalcHandle db = Open(path);
    GeoCalcHandle group = GeoCalc_CoordSysGroupRead(db, "G", 1);
    GeoCalcHandle zone = GeoCalc_CoordSysRead2(db, group, "Zone", 0);
    GeoCalcHandle geographic = GeoCalc_CoordSysRead2(db, group, "Geographic", 0);
    double from[2] = {kSourceX, kSourceY};
    double to[2] = {0, 0};
    ASSERT_NE(GeoCalc_CoordSysConvertXy(zone, from, geographic, to), 0) << GeoCalcLastError(db);
    EXPECT_GT(to[0], 70);  // longitude: 100 km east of the meridian 69
    EXPECT_LT(to[0], 71);
    EXPECT_GT(to[1], 54);  // latitude
    EXPECT_LT(to[1], 54.2);
    GeoCalc_ObjectRelease(db);
}

TEST(GeoCalcDatabase, HandlesAreDistinctPositive32BitValues) {
    GeoCalcHandle first = GeoCalc_DBConnect("a");
    GeoCalcHandle second = GeoCalc_DBConnect("b");
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(GeoCalcLastError(first), "");
    GeoCalc_ObjectRelease(first);
    GeoCalc_ObjectRelease(second);
    EXPECT_EQ(GeoCalcLastError(first), "no such database connection");
}

struct DefinedCase {
    const char* source;
    const char* target;
    double x, y;  // east (or longitude) first
    double wantX, wantY;
    double tolerance;
};

void PrintTo(const DefinedCase& c, std::ostream* os) {
    *os << c.source << " to " << c.target;
}

class DefinedSystems : public GeoCalcLayer, public ::testing::WithParamInterface<DefinedCase> {};

// cs2cs -d 9 for the same pairs, fed in each system's own axis order: the
// layer takes and gives east first whatever order a definition declares.
TEST_P(DefinedSystems, ConvertEastFirstLikeCs2cs) {
    const DefinedCase& c = GetParam();
    GeoCalcHandle source = GeoCalc_CoordSysDefine(db_, c.source, 0);
    GeoCalcHandle target = GeoCalc_CoordSysDefine(db_, c.target, 0);
    ASSERT_NE(source, 0) << GeoCalcLastError(db_);
    ASSERT_NE(target, 0) << GeoCalcLastError(db_);
    double from[2] = {c.x, c.y};
    double to[2] = {0, 0};
    ASSERT_NE(GeoCalc_CoordSysConvertXy(source, from, target, to), 0) << GeoCalcLastError(db_);
    EXPECT_NEAR(to[0], c.wantX, c.tolerance);
    EXPECT_NEAR(to[1], c.wantY, c.tolerance);
    GeoCalc_ObjectRelease(source);
    GeoCalc_ObjectRelease(target);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefinedSystems,
    ::testing::Values(
        // Pulkovo 1942 to WGS 84: PROJ's own datum shift.
        DefinedCase{"EPSG:28412", "EPSG:32637", 12400000, 5600000, 2507118.199655, 5998343.890212,
                    1e-3},
        DefinedCase{"EPSG:28412", "EPSG:4326", 12400000, 5600000, 67.588922077, 50.522735997, 1e-8},
        // A preset's definition as a PROJ string, without +type=crs: no shift.
        DefinedCase{"+proj=tmerc +lat_0=0 +lon_0=69 +k=1 +x_0=12500000 +y_0=0 +ellps=krass",
                    "+proj=aea +lat_0=0 +lon_0=90 +lat_1=52 +lat_2=64 +ellps=krass", kSourceX,
                    kSourceY, kAlbersX, kAlbersY, 1e-6}));

TEST_F(GeoCalcLayer, AnUnknownDefinitionGivesNoObjectAndSaysWhich) {
    for (const char* text :
         {"EPSG:999999", "Nowhere Zone 99", "+proj=nowhere", "", "@/nowhere.prj"}) {
        EXPECT_EQ(GeoCalc_CoordSysDefine(db_, text, 0), 0) << text;
        EXPECT_NE(GeoCalcLastError(db_).find(text[0] == '@' ? text + 1 : text), std::string::npos)
            << GeoCalcLastError(db_);
    }
    // An operation is no system.
    EXPECT_EQ(GeoCalc_CoordSysDefine(
                  db_, "+proj=pipeline +step +proj=unitconvert +xy_in=m +xy_out=km", 0),
              0);
}

TEST_F(GeoCalcLayer, ADefinitionServesAgainAfterItsObjectIsReleased) {
    GeoCalcHandle first = GeoCalc_CoordSysDefine(db_, "EPSG:32637", 0);
    ASSERT_NE(first, 0);
    GeoCalc_ObjectRelease(first);
    GeoCalcHandle again = GeoCalc_CoordSysDefine(db_, "EPSG:32637", 0);
    EXPECT_NE(again, 0);
    GeoCalc_ObjectRelease(again);
    EXPECT_EQ(GeoCalc_CoordSysDefine(0, "EPSG:32637", 0), 0);
}

}  // namespace
}  // namespace ketrova
