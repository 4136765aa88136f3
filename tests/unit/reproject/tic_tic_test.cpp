#include "reproject/tic_tic.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/geodb_connection.hpp"
#include "core/conversion_error.hpp"
#include "reproject/geocalc.hpp"
#include "reproject/presets.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

using test::CrLf;
using test::ReadBytes;
using test::TempDir;
using test::TestData;

// Split output lines back into numbers; the text form itself is the number
// layer's to test.
std::vector<std::vector<double>> Numbers(const std::string& text) {
    std::vector<std::vector<double>> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "a line without CR LF";
        if (end == std::string::npos) {
            break;
        }
        std::istringstream fields(text.substr(start, end - start));
        std::vector<double>& numbers = lines.emplace_back();
        for (double value; fields >> value;) {
            numbers.push_back(value);
        }
        start = end + 2;
    }
    return lines;
}

// A job connected to the small test database, whose three EXAMPLE systems
// are the Siberian Albers system between two shifted copies of zone 12.
class TicToTic : public ::testing::Test {
  protected:
    void SetUp() override {
        job_.GeoCalcDbPath = TestData("geocalc/small.dat");
        ASSERT_EQ(ConnectGeoCalcDatabase(job_), "");
        options_.InputSystem = "GK Zone 12";
        options_.OutputSystem = "Alb-Syb";
        job_.SrcPath = dir_.File("zone.tic");
        job_.DstPath = dir_.File("out.tic");
    }
    void TearDown() override { GeoCalc_ObjectRelease(job_.GeoCalcDb); }

    std::string Convert(std::string_view tic) {
        test::WriteBytes(job_.SrcPath, tic);
        ConvertTicToTic(job_, options_);
        return ReadBytes(job_.DstPath);
    }

    // The conversion's error, or a failure when it ran through.
    ConversionError Failure(std::string_view tic) {
        test::WriteBytes(job_.SrcPath, tic);
        try {
            ConvertTicToTic(job_, options_);
        } catch (const ConversionError& error) {
            return error;
        }
        ADD_FAILURE() << "converted without an error";
        return ConversionError("", 0, "");
    }

    TempDir dir_;
    ConversionJob job_;
    ConversionOptions options_;
};

// cs2cs from zone 12 into the Siberian Albers system, for the three
// records below taken pair by pair.
constexpr double kReprojected[3][4] = {
    {-1252329.696155499, 5624540.883776507, -1411686.694287398, 5780748.903646938},
    {-1455877.244619346, 5479206.344527734, -1208289.658186630, 5926662.849093339},
    {-9718992.647615951, 8133500.102241049, -1041739.568112234, 6611674.159713675},
};
constexpr const char* kThreeRecords =
    "12600000 6000000 12400000 6100000\r\n"
    "12450000,5800000, 12550000 , 6300000\r\n"
    "12 14 12500000 7000000\r\n";

struct PairsCase {
    const char* name;
    bool bothPairs;
    // Fields 1 and 2 of each line: as read, or nullptr for reprojected.
    const char* imagePairs[3];
};

class TicToTicPairs : public TicToTic, public ::testing::WithParamInterface<PairsCase> {};

TEST_P(TicToTicPairs, ThreeRecordsGiveThreeLinesOfFourNumbersInOrder) {
    const PairsCase& c = GetParam();
    options_.BothPairs = c.bothPairs;
    std::string out = Convert(kThreeRecords);
    std::vector<std::vector<double>> lines = Numbers(out);
    ASSERT_EQ(lines.size(), 3u) << out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(lines[i].size(), 4u) << out;
        std::size_t end = out.find("\r\n", start);
        std::string line = out.substr(start, end - start);
        start = end + 2;
        for (std::size_t j = 0; j < 4; ++j) {
            if (j < 2 && c.imagePairs[i] != nullptr) {
                continue;
            }
            EXPECT_NEAR(lines[i][j], kReprojected[i][j], 1e-6)
                << "line " << i + 1 << " field " << j;
        }
        if (c.imagePairs[i] != nullptr) {
            EXPECT_EQ(line.substr(0, line.find(' ', line.find(' ') + 1)), c.imagePairs[i]);
        }
    }
    // One blank between the numbers, nothing around them.
    EXPECT_EQ(out.find("  "), std::string::npos);
    EXPECT_NE(out.front(), ' ');
    // The job keeps the last record's pairs, as the old fields did.
    EXPECT_EQ(job_.ReprojSrcX1, 12);
    EXPECT_EQ(job_.ReprojSrcY2, 7000000);
    EXPECT_NEAR(job_.ReprojDstX2, kReprojected[2][2], 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TicToTicPairs,
    ::testing::Values(
        PairsCase{"MapPairOnly", false, {"12600000 6000000", "12450000 5800000", "12 14"}},
        PairsCase{"BothPairs", true, {nullptr, nullptr, nullptr}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TicToTic, TheImagePairIsWrittenAsReadInPlainNumberForm) {
    EXPECT_EQ(Convert("6.4E6 -0 12400000 6100000\r\n-0.4 12.5 12400000 6100000\r\n").substr(0, 8),
              "6400000 ");
    // A pixel position keeps its fraction: only map values are rounded.
    std::string out = Convert("-0 -0.4 12400000 6100000\r\n");
    EXPECT_EQ(out.substr(0, 7), "0 -0.4 ") << out;
}

TEST_F(TicToTic, MapValuesAreRoundedToIntegersHalvesToEven) {
    options_.OutputSystem = "Alb-West";  // a shift only: the rounding shows as it is
    std::string rounded =
        Convert("12.5 13.5 12600000.5 6000001.5\r\n-2.5 0.49 12600002.5 5999999.6\r\n");
    std::string whole = Convert("12.5 13.5 12600000 6000002\r\n-2.5 0.49 12600002 6000000\r\n");
    EXPECT_EQ(rounded, whole);
    std::vector<std::vector<double>> lines = Numbers(whole);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0][2], 1100000, 1e-6);
    EXPECT_NEAR(lines[0][3], 6000002, 1e-6);
    // Reprojected too, the image pair is a map pair and rounded like one.
    options_.BothPairs = true;
    EXPECT_EQ(Convert("12.5 13.5 12600000 6000002\r\n"), Convert("12 14 12600000 6000002\r\n"));
}

TEST_F(TicToTic, KeepDecimalsConvertsTheFractions) {
    options_.OutputSystem = "Alb-West";
    options_.KeepDecimals = true;
    std::vector<std::vector<double>> lines =
        Numbers(Convert("12.5 13.5 12600000.25 6000001.75\r\n"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][0], 12.5);
    EXPECT_NEAR(lines[0][2], 1100000.25, 1e-6);
    EXPECT_NEAR(lines[0][3], 6000001.75, 1e-6);
    // Nor is a value beyond 32 bits refused: it is no integer.
    EXPECT_EQ(
        Numbers(Convert("1 2 12600000 6000000\r\n3000000000.5 2 12600000 6000000\r\n")).size(), 2u);
}

TEST_F(TicToTic, TheThreeOutputPresetsReachTheirThreeSystems) {
    struct Case {
        const char* entry;
        const char* system;
        double x;  // zone 12's 12,600,000 in the target
    };
    const Case cases[] = {
        {"Alb-West", "Albers - Europe", 1100000},
        {"Alb-Syb", "Albers - Syberia", -1252329.696155499},
        {"Alb-East", "Albers - FarEast", 3100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(TargetSystemName(OutputSystemIndex(c.entry)), c.system);
        options_.OutputSystem = c.entry;
        std::vector<std::vector<double>> lines = Numbers(Convert("0 0 12600000 6000000\r\n"));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NEAR(lines[0][2], c.x, 1e-6);
    }
    EXPECT_EQ(OutputSystemIndex("Albers - Europe"), -1);
    EXPECT_EQ(OutputSystemIndex(""), -1);
    EXPECT_EQ(TargetSystemName(-1), "");
    EXPECT_EQ(TargetSystemName(3), "");
}

TEST_F(TicToTic, BlankLinesAreNoRecordsAndAnEmptySourceGivesAnEmptyTic) {
    EXPECT_EQ(Convert(""), "");
    EXPECT_EQ(Numbers(Convert("\r\n12 14\r\n 12600000\r\n6000000\r\n\r\n")).size(), 1u);
}

struct NameCase {
    const char* input;
    const char* output;
    const char* reason;
};

// Tests are named by what they expect, not by the bytes of the case.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.reason;
}

class TicToTicNames : public TicToTic, public ::testing::WithParamInterface<NameCase> {};

// A system that does not serve is one error before anything is written: an
// existing destination stays as it was.
TEST_P(TicToTicNames, AreReportedOnceBeforeTheDestinationIsTouched) {
    test::WriteBytes(job_.DstPath, "kept\r\n");
    options_.InputSystem = GetParam().input;
    options_.OutputSystem = GetParam().output;
    ConversionError error = Failure("12 14 12600000 6000000\r\n12 14 12600000 6000000\r\n");
    EXPECT_EQ(error.Line(), 0);
    EXPECT_NE(error.Description().find(GetParam().reason), std::string::npos)
        << error.Description();
    EXPECT_EQ(ReadBytes(job_.DstPath), "kept\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TicToTicNames,
    ::testing::Values(NameCase{"GK Zone 13", "Alb-Syb", "'GK Zone 13'"},
                      NameCase{"", "Alb-Syb", "no input coordinate system"},
                      NameCase{"GK Zone 12", "", "no output coordinate system"},
                      NameCase{"GK Zone 12", "Albers - Syberia", "'Albers - Syberia'"}));

TEST_F(TicToTic, WithoutADatabaseNothingIsWritten) {
    GeoCalc_ObjectRelease(job_.GeoCalcDb);
    job_.GeoCalcDb = 0;
    ConversionError error = Failure("12 14 12600000 6000000\r\n");
    EXPECT_NE(error.Description().find("no geodetic database"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(job_.DstPath));
}

TEST_F(TicToTic, ADatabaseThatDidNotOpenIsReportedBeforeAnyLine) {
    job_.GeoCalcDbPath = dir_.File("missing/geocalc.dat");
    EXPECT_NE(ConnectGeoCalcDatabase(job_), "");
    ConversionError error = Failure("12 14 12600000 6000000\r\n");
    EXPECT_EQ(error.File(), job_.GeoCalcDbPath);
    EXPECT_FALSE(std::filesystem::exists(job_.DstPath));
}

struct BadRecordCase {
    const char* tic;
    std::int64_t line;
    const char* reason;
};

// Tests are named by what they expect, not by the bytes of the case.
void PrintTo(const BadRecordCase& c, std::ostream* os) {
    *os << c.reason;
}

class TicToTicRecords : public TicToTic, public ::testing::WithParamInterface<BadRecordCase> {};

// The lines before the bad record stay written; nothing after it is.
TEST_P(TicToTicRecords, StopAtTheLineWithTheValue) {
    ConversionError error = Failure(GetParam().tic);
    EXPECT_EQ(error.File(), job_.SrcPath);
    EXPECT_EQ(error.Line(), GetParam().line);
    EXPECT_NE(error.Description().find(GetParam().reason), std::string::npos)
        << error.Description();
    std::string written = ReadBytes(job_.DstPath);
    EXPECT_EQ(Numbers(written).size(), 1u) << written;
    EXPECT_EQ(written.find("inf"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TicToTicRecords,
    ::testing::Values(
        // Outside the transverse Mercator's domain: no inf, no HUGE_VAL.
        BadRecordCase{"12 14 12600000 6000000\r\n12 14 42500000 0\r\n", 2,
                      "cannot reproject the point 42500000 0 from 'GK Zone 12'"},
        BadRecordCase{"12 14 12600000 6000000\r\n12 14 12600000 2147483648\r\n", 2,
                      "beyond the 32-bit integer range: '2147483648'"},
        BadRecordCase{"12 14 12600000 6000000\r\n12 14 -2147483649 6000000\r\n", 2,
                      "beyond the 32-bit integer range: '-2147483649'"},
        // A record that runs over two lines: the value's own line.
        BadRecordCase{"12 14 12600000 6000000\r\n12 14\r\n1e10 6000000\r\n", 3,
                      "beyond the 32-bit integer range"},
        BadRecordCase{"12 14 12600000 6000000\r\n12 14 x 6000000\r\n", 2, "not a number: 'x'"},
        BadRecordCase{"12 14 12600000 6000000\r\n12 14 12600000\r\n", 2,
                      "input past end of file"}));

TEST_F(TicToTic, TheEdgesOfThe32BitRangeAreValues) {
    // 2147483647.4 rounds to the largest value, -2147483648.5 to the
    // smallest, its even neighbour. So far out of the zone the pair may not
    // convert; what matters is that it was read.
    test::WriteBytes(job_.SrcPath, "12 14 2147483647.4 -2147483648.5\r\n");
    try {
        ConvertTicToTic(job_, options_);
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.Description().find("32-bit"), std::string::npos) << error.what();
    }
    EXPECT_EQ(job_.ReprojSrcX2, 2147483647.0);
    EXPECT_EQ(job_.ReprojSrcY2, -2147483648.0);
}

TEST_F(TicToTic, ReprojectPairsLeavesTheResultsWhenAPairFails) {
    job_.ReprojSrcX1 = 12600000;
    job_.ReprojSrcY1 = 6000000;
    job_.ReprojSrcX2 = 42500000;
    job_.ReprojSrcY2 = 0;
    job_.ReprojDstX1 = 1;
    job_.ReprojDstY1 = 2;
    job_.ReprojDstX2 = 3;
    job_.ReprojDstY2 = 4;
    EXPECT_THROW(ReprojectPairs(job_, options_), ConversionError);
    EXPECT_EQ(job_.ReprojDstX1, 1);
    EXPECT_EQ(job_.ReprojDstY2, 4);

    job_.ReprojSrcX2 = 12400000;
    job_.ReprojSrcY2 = 6100000;
    ReprojectPairs(job_, options_);
    EXPECT_NEAR(job_.ReprojDstX1, -1252329.696155499, 1e-6);
    EXPECT_NEAR(job_.ReprojDstY2, 5780748.903646938, 1e-6);
}

// Records are converted in blocks: a failing record far into the file, or
// a bad one after it, still stops the run at its own line, with every line
// before it written as a record at a time writes it.
TEST_F(TicToTic, AFailingRecordDeepInTheFileStopsAtItsLine) {
    const std::string good = "12 14 12600000 6000000\r\n";
    const std::string one = Convert(good);
    for (bool bothPairs : {false, true}) {
        options_.BothPairs = bothPairs;
        const std::string line = Convert(good);
        std::string tic;
        for (int i = 0; i < 9000; ++i) {
            tic += i == 8500 ? "12 14 42500000 0\r\n" : i == 8700 ? "12 14 x 0\r\n" : good;
        }
        ConversionError error = Failure(tic);
        EXPECT_EQ(error.Line(), 8501) << error.what();
        EXPECT_NE(error.Description().find("cannot reproject the point 42500000 0"),
                  std::string::npos)
            << error.what();
        std::string expected;
        for (int i = 0; i < 8500; ++i) {
            expected += line;
        }
        EXPECT_EQ(ReadBytes(job_.DstPath), expected);
    }
    options_.BothPairs = false;
    EXPECT_EQ(Convert(good), one);
}

TEST_F(TicToTic, EveryRecordReleasesWhatItRead) {
    // Objects left behind by a record would push new handles ever further
    // up the table: six for each of these records.
    std::string many;
    for (int i = 0; i < 1000; ++i) {
        many += "12 14 12600000 6000000\r\n";
    }
    Convert(many);
    EXPECT_THROW(Convert("12 14 42500000 0\r\n"), ConversionError);
    GeoCalcHandle after = GeoCalc_CoordSysGroupRead(job_.GeoCalcDb, "EXAMPLE", 1);
    GeoCalc_ObjectRelease(after);
    EXPECT_LT(after & 0xFFFFFF, 100);
}

}  // namespace
}  // namespace ketrova
