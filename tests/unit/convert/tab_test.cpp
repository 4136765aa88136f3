#include "convert/tab.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/dispatch.hpp"
#include "core/conversion_error.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

using test::CrLf;
using test::ReadBytes;
using test::TempDir;
using test::TestData;

// A registration's head as MapInfo writes it: seven lines before the first
// control point.
constexpr const char* kHead =
    "!table\r\n!version 300\r\n!charset WindowsLatin1\r\n\r\n"
    "Definition Table\r\n  File \"map.tif\"\r\n  Type \"RASTER\"\r\n";
constexpr const char* kTail = "  CoordSys Earth Projection 1, 0\r\n  Units \"degree\"\r\n";

// One conversion run in a folder of its own, as the dispatcher would
// start it.
class TabRun {
  public:
    explicit TabRun(std::string source, std::string pixelSize = "35") : source_(std::move(source)) {
        options_.PixelSizeText = std::move(pixelSize);
    }
    // Writes the registration's bytes as the source.
    static TabRun Text(const TempDir& dir, std::string_view bytes, std::string pixelSize = "35") {
        return TabRun(dir.Write("in.tab", bytes), std::move(pixelSize));
    }

    std::string Output(Conversion conversion, const TempDir& dir, std::string_view dstName) {
        ConversionJob job;
        Fill(job, dir, dstName);
        conversion(job, options_);
        return ReadBytes(job.DstPath);
    }
    ConversionError Failure(Conversion conversion, const TempDir& dir, std::string_view dstName) {
        ConversionJob job;
        Fill(job, dir, dstName);
        try {
            conversion(job, options_);
        } catch (const ConversionError& error) {
            return error;
        }
        ADD_FAILURE() << "no error from " << source_;
        return ConversionError("", 0, "");
    }

  private:
    void Fill(ConversionJob& job, const TempDir& dir, std::string_view dstName) {
        job.SrcPath = source_;
        job.DstPath = dir.File(dstName);
        job.TempFilePath = dir.File("ketrova.temp");
    }

    std::string source_;
    ConversionOptions options_;
};

struct FixtureCase {
    const char* fixture;
    std::string rsf;
    std::string tic;
    std::string tfw;  // pixel size 35
    std::string scratch;
};

void PrintTo(const FixtureCase& c, std::ostream* out) {
    *out << c.fixture;
}

class TabFixtures : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(TabFixtures, ConvertsToRsfTicAndWorldFileExactly) {
    const FixtureCase& c = GetParam();
    TempDir dir;
    TabRun run(TestData(std::string("tab/") + c.fixture));
    EXPECT_EQ(run.Output(ConvertTabToTic, dir, "out.tic"), c.tic);
    EXPECT_EQ(run.Output(ConvertTabToWorld, dir, "out.tfw"), c.tfw);
    EXPECT_EQ(run.Output(ConvertTabToRsf, dir, "out.rsf"), c.rsf);
    EXPECT_EQ(ReadBytes(dir.File("ketrova.temp")), c.scratch);
}

std::string TfwAt(std::string_view x, std::string_view y) {
    return CrLf({"35", "0.00000000", "0.00000000", "-35", x, y});
}

INSTANTIATE_TEST_SUITE_P(
    Registrations, TabFixtures,
    ::testing::Values(
        // CR LF, blanks inside and around the parentheses, final comma on
        // some points, RasterStyle lines after CoordSys and Units.
        FixtureCase{"sheet_4pt.tab",
                    CrLf({"2 4", "\"1\" 80 120 0.00 6105300.5 7391520.25 0.00 1",
                          "\"2\" 80 2520 0.00 6105300.5 7401520.75 0.00 1",
                          "\"3\" 2480 2520 0.00 6095300 7401520.75 0.00 1",
                          "\"4\" 2480 120 0.00 6095300 7391520.25 0.00 1"}),
                    CrLf({"120 -80 7391520.25 6105300.5", "2520 -80 7401520.75 6105300.5",
                          "2520 -2480 7401520.75 6095300", "120 -2480 7391520.25 6095300"}),
                    TfwAt(" 7387337.75 ", " 6108083 "),
                    CrLf({"7391520.25,6105300.5,120,80", "7401520.75,6105300.5,2520,80",
                          "7401520.75,6095300,2520,2480", "7391520.25,6095300,120,2480"})},
        // LF ends, a pixel row written negative, a line of blanks at the end.
        FixtureCase{
            "scan_3pt_lf.tab",
            CrLf({"2 3", "\"1\" 0 0 0.00 47.625 -121.555 0.00 1",
                  "\"2\" 180 264 0.00 45.825 -118.915 0.00 1",
                  "\"3\" 180 0 0.00 45.825 -121.555 0.00 1"}),
            CrLf({"0 0 -121.555 47.625", "264 -180 -118.915 45.825", "0 -180 -121.555 45.825"}),
            TfwAt("-104.055 ", " 30.125 "),
            CrLf({"-121.555,47.625,0,0", "-118.915000,45.825000,264,-180",
                  "-121.555000,45.825000,0,180"})},
        // From the field: LF, CoordSys indented, no trailing lines.
        FixtureCase{"gdal_byte_nogeoref.tab",
                    CrLf({"2 4", "\"1\" 4000 0 0.00 1200000 400000 0.00 1",
                          "\"2\" 4000 4000 0.00 1200000 500000 0.00 1",
                          "\"3\" 0 4000 0.00 1300000 500000 0.00 1",
                          "\"4\" 0 0 0.00 1300000 400000 0.00 1"}),
                    CrLf({"0 -4000 400000 1200000", "4000 -4000 500000 1200000",
                          "4000 0 500000 1300000", "0 0 400000 1300000"}),
                    TfwAt(" 400017.5 ", " 1339982.5 "),
                    CrLf({"400000,1200000,0,4000", "500000,1200000,4000,4000",
                          "500000,1300000,4000,0", "400000,1300000,0,0"})},
        // From the field: "!Version" and "UNITS" in capitals pass the word
        // filter, and a metadata block follows; none of it is a point.
        FixtureCase{
            "gdal_nwt_grc.tab",
            CrLf({"2 3", "\"1\" 0 0 0.00 47.625 -121.555 0.00 1",
                  "\"2\" 180 264 0.00 45.825 -118.915 0.00 1",
                  "\"3\" 180 0 0.00 45.825 -121.555 0.00 1"}),
            CrLf({"0 0 -121.555 47.625", "264 -180 -118.915 45.825", "0 -180 -121.555 45.825"}),
            TfwAt("-104.055 ", " 30.125 "),
            CrLf({"-121.555000,47.625000,0,0", "-118.915000,45.825000,264,180",
                  "-121.555000,45.825000,0,180"})},
        FixtureCase{"gdal_nwt_grd.tab",
                    CrLf({"2 3", "\"1\" 0 0 0.00 3741040.25 382448.75 0.00 1",
                          "\"2\" 46 62 0.00 3741017.25 382479.75 0.00 1",
                          "\"3\" 46 0 0.00 3741017.25 382448.75 0.00 1"}),
                    CrLf({"0 0 382448.75 3741040.25", "62 -46 382479.75 3741017.25",
                          "0 -46 382448.75 3741017.25"}),
                    TfwAt(" 382466.25 ", " 3741022.75 "),
                    CrLf({"382448.750000,3741040.250000,0,0", "382479.750000,3741017.250000,62,46",
                          "382448.750000,3741017.250000,0,46"})}));

TEST(TabFilterWords, DropNamedPointsFromRsfAndTicButNotFromTheWorldFile) {
    TempDir dir;
    std::string tab = std::string(kHead) +
                      "  (10,20) (1,2) Label \"File 3\",\r\n"
                      "  (11,21) (3,4) Label \"Type A\",\r\n"
                      "  (12,22) (5,6) Label \"Pt version 2\",\r\n"
                      "  (13,23) (7,8) Label \"Units\",\r\n"
                      // Other letter case is no filter word.
                      "  (14,24) (9,10) Label \"FILE 4\",\r\n"
                      "  (15,25) (11,12) Label \"VERSION\",\r\n"
                      "  (16,26) (13,14) Label \"Table 1\"\r\n" +
                      kTail;
    TabRun run = TabRun::Text(dir, tab);
    EXPECT_EQ(run.Output(ConvertTabToRsf, dir, "out.rsf"),
              CrLf({"2 3", "\"1\" 10 9 0.00 24 14 0.00 1", "\"2\" 12 11 0.00 25 15 0.00 1",
                    "\"3\" 14 13 0.00 26 16 0.00 1"}));
    EXPECT_EQ(run.Output(ConvertTabToTic, dir, "out.tic"),
              CrLf({"9 -10 14 24", "11 -12 15 25", "13 -14 16 26"}));
    EXPECT_EQ(ReadBytes(dir.File("ketrova.temp")),
              CrLf({"14,24,9,10", "15,25,11,12", "16,26,13,14"}));
    // The world file is placed by the first point, whatever its name.
    EXPECT_EQ(run.Output(ConvertTabToWorld, dir, "out.tfw"), TfwAt("-7.5 ", " 72.5 "));
}

struct SignCase {
    const char* name;
    const char* point;
    std::string ticLine;
    std::string rsfRow;
};

void PrintTo(const SignCase& c, std::ostream* out) {
    *out << c.name;
}

class TabPixelRowSign : public ::testing::TestWithParam<SignCase> {};

TEST_P(TabPixelRowSign, TicHoldsMinusTheRowAndRsfTheRow) {
    const SignCase& c = GetParam();
    TempDir dir;
    TabRun run = TabRun::Text(dir, std::string(kHead) + c.point + "\r\n" + kTail);
    EXPECT_EQ(run.Output(ConvertTabToTic, dir, "out.tic"), CrLf({c.ticLine}));
    EXPECT_EQ(run.Output(ConvertTabToRsf, dir, "out.rsf"), CrLf({"2 1", c.rsfRow}));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TabPixelRowSign,
    ::testing::Values(SignCase{"PositiveRow", "(350,870) (10,120) Label \"Pt 1\",",
                               "10 -120 350 870", "\"1\" 120 10 0.00 870 350 0.00 1"},
                      SignCase{"NegativeRow", "(350,870) (10,-120) Label \"Pt 1\",",
                               "10 -120 350 870", "\"1\" 120 10 0.00 870 350 0.00 1"},
                      SignCase{"RowZero", "(350,870) (10,0) Label \"Pt 1\",", "10 0 350 870",
                               "\"1\" 0 10 0.00 870 350 0.00 1"},
                      // Tabs like blanks, fractions and exponents, a point without a name.
                      SignCase{"TabsFractionsNoName", "\t(3.5E2,\t-870.25)\t(10.5,120.75)",
                               "10.5 -120.75 350 -870.25",
                               "\"1\" 120.75 10.5 0.00 -870.25 350 0.00 1"}));

struct HeadCase {
    const char* name;
    std::string head;
};

void PrintTo(const HeadCase& c, std::ostream* out) {
    *out << c.name;
}

class TabWorldFileHead : public ::testing::TestWithParam<HeadCase> {};

TEST_P(TabWorldFileHead, FirstControlPointPlacesTheImage) {
    TempDir dir;
    std::string tab = GetParam().head +
                      "  (7391520.25,6105300.5) (120,80) Label \"Pt 1\",\r\n"
                      "  (7401520.75,6105300.5) (2520,80) Label \"Pt 2\",\r\n"
                      "  (7401520.75,6095300) (2520,2480) Label \"Pt 3\"\r\n" +
                      kTail + "  RasterStyle 4 1\r\n";
    TabRun run = TabRun::Text(dir, tab);
    EXPECT_EQ(run.Output(ConvertTabToWorld, dir, "out.bpw"), TfwAt(" 7387337.75 ", " 6108083 "));
}

INSTANTIATE_TEST_SUITE_P(
    Heads, TabWorldFileHead,
    ::testing::Values(
        HeadCase{"Seven", kHead},
        HeadCase{"SixWithoutCharset",
                 "!table\r\n!version 300\r\n\r\nDefinition Table\r\n  File \"map.tif\"\r\n"
                 "  Type \"RASTER\"\r\n"},
        HeadCase{"SixWithoutBlankLine",
                 "!table\r\n!version 300\r\n!charset WindowsLatin1\r\nDefinition Table\r\n"
                 "  File \"map.tif\"\r\n  Type \"RASTER\"\r\n"},
        HeadCase{"EightWithAnExtraLine", std::string(kHead) + "  ReadOnly\r\n"}));

// Lines 5 and 6 hold the centre of the upper-left pixel: the first point
// moved from its own pixel (column c, row r as the registration gives
// them) by (0.5 - c) pixels right and (0.5 - r) pixels up.
struct PlacementCase {
    const char* name;
    const char* point;
    const char* pixelSize;
    std::string world;
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name;
}

class TabWorldFilePlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(TabWorldFilePlacement, IsTheCentreOfTheUpperLeftPixel) {
    const PlacementCase& c = GetParam();
    TempDir dir;
    TabRun run = TabRun::Text(
        dir,
        std::string(kHead) + c.point + "\r\n  (5000,6000) (900,900) Label \"Pt 2\"\r\n" + kTail,
        c.pixelSize);
    EXPECT_EQ(run.Output(ConvertTabToWorld, dir, "out.tfw"), c.world);
}

INSTANTIATE_TEST_SUITE_P(
    Points, TabWorldFilePlacement,
    ::testing::Values(
        // The corner pixel: half a pixel in, not the corner itself.
        PlacementCase{"Corner", "  (1000,2000) (0,0) Label \"Pt 1\",", "10",
                      CrLf({"10", "0.00000000", "0.00000000", "-10", " 1005 ", " 1995 "})},
        // A point inside the image: the corner is far from it.
        PlacementCase{"Inside", "  (1000,2000) (4,3) Label \"Pt 1\",", "10",
                      CrLf({"10", "0.00000000", "0.00000000", "-10", " 965 ", " 2025 "})},
        PlacementCase{"FractionalPixelAndNegativeRow", "  (1000,2000) (2.5,-1) Label \"Pt 1\",",
                      "0.5",
                      CrLf({"0.5", "0.00000000", "0.00000000", "-0.5", " 999 ", " 1999.25 "})},
        PlacementCase{"DegreesWithAnExponent", "  (13.25,52.5) (100,200) Label \"Pt 1\",",
                      "2.5E-05",
                      CrLf({"2.5E-05", "0.00000000", "0.00000000", "-2.5E-05", " 13.2475125 ",
                            " 52.5049875 "})}));

struct FailureCase {
    const char* name;
    std::string tab;
    std::int64_t line;
    const char* description;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class TabFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(TabFailures, NameTheLineAndWriteNoDestination) {
    const FailureCase& c = GetParam();
    using Target = std::pair<Conversion, const char*>;
    for (auto [conversion, dstName] :
         {Target{ConvertTabToRsf, "out.rsf"}, Target{ConvertTabToTic, "out.tic"},
          Target{ConvertTabToWorld, "out.tfw"}}) {
        TempDir dir;
        TabRun run = TabRun::Text(dir, c.tab);
        ConversionError error = run.Failure(conversion, dir, dstName);
        EXPECT_EQ(error.File(), dir.File("in.tab")) << dstName;
        EXPECT_EQ(error.Line(), c.line) << dstName;
        EXPECT_EQ(error.Description(), c.description) << dstName;
        EXPECT_FALSE(std::filesystem::exists(dir.File(dstName))) << dstName;
    }
}

INSTANTIATE_TEST_SUITE_P(
    BadRegistrations, TabFailures,
    ::testing::Values(
        FailureCase{"NoPointAtAll", std::string(kHead) + kTail, 9,
                    "no control point in the registration"},
        FailureCase{"Empty", "", 0, "no control point in the registration"},
        FailureCase{"TooFewNumbers",
                    std::string(kHead) + "  (400000,1200000) (0) Label \"Pt 1\",\r\n" + kTail, 8,
                    "control point with 3 fields, not 4 (map X, map Y, pixel column, pixel "
                    "row): '(400000,1200000) (0) Label \"Pt 1\",'"},
        FailureCase{"TooManyNumbers",
                    std::string(kHead) + "  (1,2) (3,4)\r\n  (1,2,5) (3,4) Label \"Pt 2\"\r\n", 9,
                    "control point with 5 fields, not 4 (map X, map Y, pixel column, pixel "
                    "row): '(1,2,5) (3,4) Label \"Pt 2\"'"},
        FailureCase{"LetterInANumber",
                    std::string(kHead) + "  (4OOOOO,1200000) (0,4000) Label \"Pt 1\",\r\n", 8,
                    "not a number: '4OOOOO'"},
        FailureCase{"MissingNumber",
                    std::string(kHead) + "  (400000, ) (0,4000) Label \"Pt 1\",\r\n", 8,
                    "not a number: ''"},
        FailureCase{"OutOfRange", std::string(kHead) + "  (1e999,1) (0,0) Label \"Pt 1\"\n", 8,
                    "number out of range: '1e999'"},
        // A table of records (quoted_text.TAB's head), not a registration.
        FailureCase{"VectorTable",
                    "!table\r\n!version 300\r\n!charset WindowsLatin1\r\n\r\n"
                    "Definition Table\r\n  Type NATIVE Charset \"WindowsLatin1\"\r\n"
                    "  Fields 1\r\n    id Char (10) ;\r\n",
                    6,
                    "not a raster registration: a MapInfo table of type 'NATIVE' places no image"},
        FailureCase{
            "VectorTableWithPoints",
            std::string(kHead).replace(std::string(kHead).find("\"RASTER\""), 8, "\"NATIVE\"") +
                "  (1,2) (3,4) Label \"Pt 1\"\r\n",
            7, "not a raster registration: a MapInfo table of type 'NATIVE' places no image"}));

// With "fit", the six terms of the points' least-squares fit, and a .prj of
// the CoordSys beside the world file unless --no-prj.
TEST(TabFitWorldFile, WritesTheFitAndThePrj) {
    // X = 1000 + 2 * column + 0.5 * row, Y = 5000 + 0.25 * column - 3 * row.
    const std::string tab = std::string(kHead) + "  (1000,5000) (0,0) Label \"A\",\r\n" +
                            "  (1200,5025) (100,0) Label \"B\",\r\n" +
                            "  (1025,4850) (0,50) Label \"C\"\r\n" + kTail;
    for (bool noPrj : {false, true}) {
        TempDir dir;
        ConversionJob job;
        job.SrcPath = dir.Write("in.tab", tab);
        job.DstPath = dir.File("out.tfw");
        std::vector<std::string> warnings;
        job.Warned = [&warnings](const std::string& message) { warnings.push_back(message); };
        ConversionOptions options;
        options.PixelSizeText = "fit";
        options.NoPrj = noPrj;
        ConvertTabToWorld(job, options);
        // Six lines of plain numbers; GDAL's arithmetic leaves the last
        // of fifteen digits open.
        std::istringstream world(ReadBytes(job.DstPath));
        const double expected[6] = {2, 0.25, 0.5, -3, 1001.25, 4998.625};
        std::string line;
        for (double value : expected) {
            ASSERT_TRUE(std::getline(world, line));
            ASSERT_TRUE(line.ends_with('\r'));
            line.pop_back();
            EXPECT_EQ(line.find_first_of(" E"), std::string::npos) << line;
            EXPECT_NEAR(std::stod(line), value, 1e-9 * (std::abs(value) + 1)) << line;
        }
        EXPECT_FALSE(std::getline(world, line));
        EXPECT_TRUE(warnings.empty());
        EXPECT_FALSE(std::filesystem::exists(dir.File("ketrova.temp")));
        if (noPrj) {
            EXPECT_FALSE(std::filesystem::exists(dir.File("out.prj")));
        } else {
            std::string prj = ReadBytes(dir.File("out.prj"));
            EXPECT_TRUE(prj.starts_with("GEOGCS[")) << prj;
            EXPECT_TRUE(prj.ends_with("]\r\n")) << prj;
        }
    }
}

TEST(TabFitWorldFile, NeedsThreePointsOffOneLine) {
    TempDir dir;
    const std::string two = std::string(kHead) + "  (1000,5000) (0,0) Label \"A\",\r\n" +
                            "  (1200,5025) (100,0) Label \"B\"\r\n" + kTail;
    ConversionError error =
        TabRun::Text(dir, two, "fit").Failure(ConvertTabToWorld, dir, "out.tfw");
    EXPECT_EQ(error.Line(), 11);
    EXPECT_EQ(error.Description(), "a fit needs at least three control points; the file has 2");
    const std::string line = std::string(kHead) + "  (0,0) (0,0) Label \"A\",\r\n" +
                             "  (10,10) (1,1) Label \"B\",\r\n" + "  (20,20) (2,2) Label \"C\"\r\n";
    error = TabRun::Text(dir, line, "fit").Failure(ConvertTabToWorld, dir, "out.tfw");
    EXPECT_NE(error.Description().find("lie on one line"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.tfw")));
}

TEST(TabFailures, PointsNamedOnlyWithFilterWordsLeaveNoneForRsf) {
    TempDir dir;
    TabRun run = TabRun::Text(dir, std::string(kHead) + "  (10,20) (1,2) Label \"File 1\"\r\n");
    ConversionError error = run.Failure(ConvertTabToRsf, dir, "out.rsf");
    EXPECT_EQ(error.Line(), 8);
    EXPECT_EQ(error.Description(), "no control point in the registration");
    EXPECT_EQ(run.Output(ConvertTabToWorld, dir, "out.tfw"), TfwAt("-7.5 ", " 72.5 "));
}

TEST(TabScratch, EachRunReplacesItAndLeavesItsRows) {
    TempDir dir;
    test::WriteBytes(dir.File("ketrova.temp"), std::string(1000, 'x'));
    TabRun run(TestData("tab/sheet_4pt.tab"));
    run.Output(ConvertTabToTic, dir, "out.tic");
    std::string rows = CrLf({"7391520.25,6105300.5,120,80", "7401520.75,6105300.5,2520,80",
                             "7401520.75,6095300,2520,2480", "7391520.25,6095300,120,2480"});
    EXPECT_EQ(ReadBytes(dir.File("ketrova.temp")), rows);

    // The world file is made from the registration read whole: the
    // scratch file keeps what the last run that uses it left there.
    TabRun::Text(dir, std::string(kHead) + "  (1,2) (3,4) Label \"File 1\",\r\n")
        .Output(ConvertTabToWorld, dir, "out.tfw");
    EXPECT_EQ(ReadBytes(dir.File("ketrova.temp")), rows);

    // A failed run leaves the rows it got to.
    TabRun::Text(dir, std::string(kHead) + "  (5,6) (7,8)\r\n  (5,6) (7)\r\n")
        .Failure(ConvertTabToRsf, dir, "out.rsf");
    EXPECT_EQ(ReadBytes(dir.File("ketrova.temp")), CrLf({"5,6,7,8"}));
}

struct DispatchCase {
    const char* pixelSize;
    const char* dstExt;
    DispatchOutcome outcome;
};

void PrintTo(const DispatchCase& c, std::ostream* out) {
    *out << "pixel size " << c.pixelSize << " to ." << c.dstExt;
}

class TabDispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(TabDispatch, ChecksThePixelSizeForWorldFilesOnly) {
    const DispatchCase& c = GetParam();
    TempDir dir;
    ConversionJob job;
    job.SrcPath = TestData("tab/sheet_4pt.tab");
    job.SrcType = "tab";
    job.DstExt = c.dstExt;
    job.DstPath = dir.File(std::string("out.") + c.dstExt);
    job.TempFilePath = dir.File("ketrova.temp");
    ConversionOptions options;
    options.PixelSizeText = c.pixelSize;
    EXPECT_EQ(DispatchConversion(job, options).outcome, c.outcome);
    EXPECT_EQ(std::filesystem::exists(job.DstPath), c.outcome == DispatchOutcome::Ran);
    // Only the point tables go through the scratch file; a world file
    // leaves the temporary folder alone.
    const bool pointTable =
        std::string_view(c.dstExt) == "rsf" || std::string_view(c.dstExt) == "tic";
    EXPECT_EQ(std::filesystem::exists(job.TempFilePath),
              c.outcome == DispatchOutcome::Ran && pointTable);
    EXPECT_EQ(std::filesystem::exists(job.TempFilePath + ".lock"),
              std::filesystem::exists(job.TempFilePath));
}

INSTANTIATE_TEST_SUITE_P(
    PixelSizes, TabDispatch,
    ::testing::Values(DispatchCase{"PixSize", "tfw", DispatchOutcome::WrongPixelSize},
                      DispatchCase{"0", "bpw", DispatchOutcome::WrongPixelSize},
                      DispatchCase{"0.0", "tfw", DispatchOutcome::WrongPixelSize},
                      DispatchCase{"35", "tfw", DispatchOutcome::Ran},
                      DispatchCase{"150", "bpw", DispatchOutcome::Ran},
                      DispatchCase{"2.5E-05", "tfw", DispatchOutcome::Ran},
                      DispatchCase{"35abc", "tfw", DispatchOutcome::WrongPixelSize},
                      DispatchCase{"30m", "tfw", DispatchOutcome::WrongPixelSize},
                      DispatchCase{"-5", "bpw", DispatchOutcome::WrongPixelSize},
                      DispatchCase{"", "bpw", DispatchOutcome::WrongPixelSize},
                      DispatchCase{"PixSize", "rsf", DispatchOutcome::Ran},
                      DispatchCase{"PixSize", "tic", DispatchOutcome::Ran},
                      // Compared exactly: the upper-case spellings have no row.
                      DispatchCase{"35", "TFW", DispatchOutcome::NoConversion},
                      // A pair with no row is never refused for its pixel size.
                      DispatchCase{"PixSize", "gif", DispatchOutcome::NoConversion},
                      DispatchCase{"PixSize", "poly", DispatchOutcome::NoConversion},
                      DispatchCase{"35", "Rsf", DispatchOutcome::NoConversion}));

}  // namespace
}  // namespace ketrova
