#include "convert/ggt.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/conversion_error.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

using test::CrLf;
using test::ReadBytes;
using test::TempDir;
using test::TestData;

const std::string kHeader = CrLf({"GGT transformation grid", "image", "map", "nodes"});

// One conversion of a GGT source into a fresh folder.
class GgtRun : public ::testing::Test {
  protected:
    void Use(const std::string& srcPath, std::string_view dstName) {
        job.SrcPath = srcPath;
        job.DstPath = dir.File(dstName);
        // As the save dialog's title less four characters: "area.poly" gives "area.".
        std::string_view title = dstName;
        job.DstBase = std::string(title.substr(0, title.size() >= 4 ? title.size() - 4 : 0));
        job.TempFilePath = dir.File("ketrova.temp");
    }
    void UseText(std::string_view ggt, std::string_view dstName) {
        Use(dir.Write("grid.ggt", ggt), dstName);
    }
    std::string Output() const { return ReadBytes(job.DstPath); }
    bool ScratchLeft() const { return std::filesystem::exists(job.TempFilePath); }

    TempDir dir;
    ConversionJob job;
    ConversionOptions options;
};

// --- GGT to TIC ---

TEST_F(GgtRun, TicWritesFieldFourBeforeFieldThree) {
    UseText(kHeader + CrLf({"+0 +0 +10.5 +20.25", "+100 +0 +11.5 +20.25", "", "NX NY"}), "a.tic");
    ConvertGgtToTic(job, options);
    EXPECT_EQ(Output(), CrLf({"0 0 20.25 10.5", "100 0 20.25 11.5"}));
    EXPECT_FALSE(ScratchLeft());
}

TEST_F(GgtRun, TicInvertTurnsRowsOverByTheLargestColumn) {
    UseText(kHeader + CrLf({"0 0 10.5 20.25", "100 0 11.5 20.25", "", "NX NY"}), "a.tic");
    options.Invert = true;
    ConvertGgtToTic(job, options);
    EXPECT_EQ(Output(), CrLf({"0 100 20.25 10.5", "100 100 20.25 11.5"}));
}

TEST_F(GgtRun, TicEndsAtALineOfOnlySignsAndTabs) {
    UseText(kHeader + CrLf({"0 0 1 2", "+\t+\t", "100 0 3 4"}), "a.tic");
    ConvertGgtToTic(job, options);
    EXPECT_EQ(Output(), CrLf({"0 0 2 1"}));
}

TEST_F(GgtRun, TicCleaningDropsTabsAndShrinksRunsOfBlanks) {
    // A tab goes without a blank in its place; nine blanks become two.
    UseText(kHeader + CrLf({"0 0 1\t5 2", "100 0 \"a         b\" 3"}), "a.tic");
    ConvertGgtToTic(job, options);
    EXPECT_EQ(Output(), CrLf({"0 0 2 15", "100 0 3 a  b"}));
}

TEST_F(GgtRun, TicLargestColumnBeyondSixteenBits) {
    UseText(kHeader + CrLf({"0 0 1 2", "280000 40000 3 4"}), "a.tic");
    options.Invert = true;
    ConvertGgtToTic(job, options);
    EXPECT_EQ(Output(), CrLf({"0 280000 2 1", "280000 240000 4 3"}));
}

struct TicCase {
    const char* source;
    bool invert;
    const char* expected;
};

void PrintTo(const TicCase& c, std::ostream* out) {
    *out << c.source << (c.invert ? " inverted" : "");
}

class GgtToTic : public GgtRun, public ::testing::WithParamInterface<TicCase> {};

TEST_P(GgtToTic, MatchesByteForByte) {
    const TicCase& c = GetParam();
    Use(TestData(std::string("ggt/") + c.source), "grid.tic");
    options.Invert = c.invert;
    ConvertGgtToTic(job, options);
    EXPECT_EQ(Output(), ReadBytes(TestData(std::string("ggt/") + c.expected)));
    EXPECT_FALSE(ScratchLeft());
}

INSTANTIATE_TEST_SUITE_P(
    Grids, GgtToTic,
    ::testing::Values(TicCase{"grid15.ggt", false, "grid15.tic"},
                      TicCase{"grid15.ggt", true, "grid15.inverted.tic"},
                      TicCase{"grid15_signs_tabs.ggt", false, "grid15.tic"},
                      TicCase{"grid15_signs_tabs.ggt", true, "grid15.inverted.tic"},
                      // No empty line: copied to the end, which here is the last node.
                      TicCase{"grid15_no_trailer.ggt", false, "grid15.tic"}));

TEST_F(GgtRun, TicTrailerWithoutEmptyLineIsNoNumber) {
    UseText(kHeader + CrLf({"0 0 1 2", "100 0 3 4", "NX NY", "0 0 0 1"}), "a.tic");
    try {
        ConvertGgtToTic(job, options);
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        // Named by the source and its line, not by the scratch copy.
        EXPECT_EQ(error.File(), job.SrcPath);
        EXPECT_EQ(error.Line(), 7);
        EXPECT_EQ(error.Description(), "not a number: 'NX NY'");
    }
    EXPECT_FALSE(std::filesystem::exists(job.DstPath));
    EXPECT_FALSE(ScratchLeft());
}

TEST_F(GgtRun, TicInvertOfATextRowIsNoNumber) {
    UseText(kHeader + CrLf({"0 0 1 2", "100 \"north\" 3 4"}), "a.tic");
    options.Invert = true;
    try {
        ConvertGgtToTic(job, options);
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.Line(), 6);
        EXPECT_EQ(error.Description(), "not a number: 'north'");
    }
    EXPECT_EQ(Output(), CrLf({"0 100 2 1"}));
    EXPECT_FALSE(ScratchLeft());
}

// --- GGT to RSF ---

struct RsfCase {
    const char* source;
    const char* gridSize;
    const char* expected;
};

void PrintTo(const RsfCase& c, std::ostream* out) {
    *out << c.source << " at grid size " << c.gridSize;
}

class GgtToRsf : public GgtRun, public ::testing::WithParamInterface<RsfCase> {};

TEST_P(GgtToRsf, MatchesByteForByte) {
    const RsfCase& c = GetParam();
    Use(TestData(std::string("ggt/") + c.source), "grid.rsf");
    options.GridSizeText = c.gridSize;
    ConvertGgtToRsf(job, options);
    EXPECT_EQ(Output(), ReadBytes(TestData(std::string("ggt/") + c.expected)));
    EXPECT_FALSE(ScratchLeft());
}

INSTANTIATE_TEST_SUITE_P(
    Grids, GgtToRsf,
    ::testing::Values(RsfCase{"grid21.ggt", "1", "grid21.size1.rsf"},
                      RsfCase{"grid21.ggt", "2", "grid21.size2.rsf"},
                      RsfCase{"grid21.ggt", "10", "grid21.size10.rsf"},
                      // The leading number of the text, as the box's text is read.
                      RsfCase{"grid21.ggt", "10 samples", "grid21.size10.rsf"},
                      RsfCase{"grid15.ggt", "2", "grid15.size2.rsf"},
                      RsfCase{"grid15_signs_tabs.ggt", "2", "grid15.size2.rsf"}));

TEST_F(GgtRun, RsfNegativeGridSizeGivesTheHeaderOnly) {
    Use(TestData("ggt/grid15.ggt"), "a.rsf");
    options.GridSizeText = "-3";
    ConvertGgtToRsf(job, options);
    EXPECT_EQ(Output(), CrLf({"2 0"}));
}

TEST_F(GgtRun, RsfWithoutTrailerSamplesWithNZero) {
    // N is 0: every band after the first starts where the last one stopped
    // and no line is skipped between samples.
    Use(TestData("ggt/grid15_no_trailer.ggt"), "a.rsf");
    options.GridSizeText = "1";
    ConvertGgtToRsf(job, options);
    EXPECT_EQ(Output(), CrLf({"2 2", R"("1" 100 100 0.00 -1.25 1.5 0.00 1)",
                              R"("2" 100 200 0.00 -1.25 2.5 0.00 1)"}));
}

TEST_F(GgtRun, RsfRowsAndColumnsBeyondSixteenBits) {
    // Columns to 280000 and (N - 1) x RowStep = 40000.
    std::string ggt = kHeader;
    for (int row = 0; row <= 80000; row += 40000) {
        for (int column = 0; column <= 280000; column += 20000) {
            ggt += std::to_string(column) + " " + std::to_string(row) + " " +
                   std::to_string(column / 1000) + " " + std::to_string(row / 1000) + "\r\n";
        }
    }
    UseText(ggt + CrLf({"", "NX NY", "0 0 0 2"}), "a.rsf");
    options.GridSizeText = "1";
    ConvertGgtToRsf(job, options);
    EXPECT_EQ(Output(), CrLf({"2 2", R"("1" 40000 40000 0.00 40 40 0.00 1)",
                              R"("2" 80000 40000 0.00 80 40 0.00 1)"}));
}

class GridSize : public ::testing::TestWithParam<std::pair<const char*, bool>> {};

TEST_P(GridSize, AcceptedUnlessOneBandOrTooMany) {
    EXPECT_EQ(GridSizeAccepted(GetParam().first), GetParam().second) << GetParam().first;
}

INSTANTIATE_TEST_SUITE_P(Texts, GridSize,
                         ::testing::Values(std::pair{"1", true}, std::pair{"10", true},
                                           std::pair{"0.5", true}, std::pair{"-1", true},
                                           std::pair{"-0.5", true}, std::pair{"32766", true},
                                           std::pair{"Combo1", false}, std::pair{"0", false},
                                           std::pair{"0.3", false}, std::pair{"-0.4", false},
                                           std::pair{"32767", false}, std::pair{"1e300", false}));

TEST_F(GgtRun, RsfRefusesOneBandBeforeAnyFile) {
    Use(TestData("ggt/grid15.ggt"), "a.rsf");
    options.GridSizeText = "Combo1";
    EXPECT_THROW(ConvertGgtToRsf(job, options), ConversionError);
    EXPECT_FALSE(std::filesystem::exists(job.DstPath));
    EXPECT_FALSE(ScratchLeft());
}

// --- GGT to POLY ---

class GgtToPoly : public GgtRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(GgtToPoly, MatchesByteForByte) {
    Use(TestData(std::string("ggt/") + GetParam()), "area.poly");
    ConvertGgtToPoly(job, options);
    EXPECT_EQ(Output(), ReadBytes(TestData("ggt/grid15.poly")));
    EXPECT_FALSE(ScratchLeft());
}

INSTANTIATE_TEST_SUITE_P(Grids, GgtToPoly,
                         ::testing::Values("grid15.ggt", "grid15_signs_tabs.ggt",
                                           "grid15_no_trailer.ggt"));

TEST_F(GgtRun, PolyNameDropsOneCharacterOfTheBase) {
    Use(TestData("ggt/grid15.ggt"), "x");
    job.DstBase = "";
    ConvertGgtToPoly(job, options);
    EXPECT_TRUE(Output().starts_with(CrLf({"0", "", ".5", "-.25"})));
}

// A grid of 29 columns and 3 rows, node (c, r) at map (c + 0.5, -r - 0.25):
// the edges are sampled every fourth node (a seventh of 28 columns), so
// each search skips two records between a find and a sample.
TEST_F(GgtRun, PolySkipsTwoRecordsBetweenFindAndSample) {
    std::string ggt = kHeader;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 29; ++column) {
            ggt += std::to_string(column * 100) + " " + std::to_string(row * 100) + " " +
                   std::to_string(column) + ".5 -" + std::to_string(row) + ".25\r\n";
        }
    }
    UseText(ggt, "area.poly");
    ConvertGgtToPoly(job, options);

    std::string poly = "0\r\narea\r\n";
    auto vertex = [&poly](int column, int row) {
        poly += (column == 0 ? std::string() : std::to_string(column)) + ".5\r\n-" +
                (row == 0 ? std::string() : std::to_string(row)) + ".25\r\n";
    };
    // The top edge and its end, the south-east corner, the bottom samples
    // back to front, the south-west corner.
    for (int column : {0, 3, 6, 9, 12, 15, 18, 21, 28}) {
        vertex(column, 0);
    }
    for (int column : {28, 20, 17, 14, 11, 8, 5, 2, 0}) {
        vertex(column, 2);
    }
    EXPECT_EQ(Output(), poly);
}

// --- Grids that no search can satisfy ---

using Conversion = void (*)(ConversionJob&, const ConversionOptions&);

struct FailureCase {
    const char* name;
    std::function<std::string()> source;  // the GGT text
    Conversion convert;
    const char* gridSize;
    const char* description;
};

std::string Fixture(const char* name) {
    return ReadBytes(TestData(std::string("ggt/") + name));
}

std::string WithNodeCount(std::string ggt, std::string_view count) {
    ggt.replace(ggt.rfind("0 0 0 14"), 8, std::string("0 0 0 ") + std::string(count));
    return ggt;
}

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class UnsatisfiedSearch : public GgtRun, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(UnsatisfiedSearch, EndsAtTheEndOfTheSourceSayingWhatIsMissing) {
    const FailureCase& c = GetParam();
    UseText(c.source(), "area.poly");
    options.GridSizeText = c.gridSize;
    for (int run = 0; run < 2; ++run) {  // the same way every time
        try {
            c.convert(job, options);
            FAIL() << "no error";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.File(), job.SrcPath);
            EXPECT_EQ(error.Description(), c.description);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(job.DstPath));
    EXPECT_FALSE(ScratchLeft());
}

INSTANTIATE_TEST_SUITE_P(
    Grids, UnsatisfiedSearch,
    ::testing::Values(
        FailureCase{"RsfNoFirstRowEnd", [] { return Fixture("no_first_row_end.ggt"); },
                    ConvertGgtToRsf, "1", "grid has no node at column 1400, row 0"},
        FailureCase{"PolyNoFirstRowEnd", [] { return Fixture("no_first_row_end.ggt"); },
                    ConvertGgtToPoly, "", "grid has no node at column 1400, row 0"},
        FailureCase{"RsfHeaderOnly", [] { return kHeader; }, ConvertGgtToRsf, "1",
                    "grid has no node at column 0, row 0"},
        // N counted as nodes: the last band's threshold is the last row.
        FailureCase{"RsfNodeCountAsN", [] { return WithNodeCount(Fixture("grid15.ggt"), "15"); },
                    ConvertGgtToRsf, "1", "grid has no node beyond row 1400 for band 2 of 2"},
        // Ten samples of two nodes a band outrun a grid of fifteen columns.
        FailureCase{"RsfBandsOutrunTheGrid", [] { return Fixture("grid15.ggt"); }, ConvertGgtToRsf,
                    "10", "grid has no node beyond row 1300 for band 11 of 11"},
        // Samples past the end of the source would repeat the last node.
        FailureCase{"RsfSamplesRunPastTheEnd", [] { return Fixture("grid15_no_trailer.ggt"); },
                    ConvertGgtToRsf, "32766",
                    "grid has no node for sample 210 of 32766 in band 1 of 32767"},
        FailureCase{"PolyTopSamplesOverrun", [] { return Fixture("top_overrun.ggt"); },
                    ConvertGgtToPoly, "", "grid has no node at column 1400, row 0"},
        FailureCase{"PolyHeaderNoWholeRecord", [] { return Fixture("header_fields.ggt"); },
                    ConvertGgtToPoly, "",
                    "grid has no node at column 1400, row 200 (counting the four header lines "
                    "as one record)"},
        FailureCase{"PolyTruncated", [] { return Fixture("truncated.ggt"); }, ConvertGgtToPoly, "",
                    "grid has no node at column 1400, row 200 (counting the four header lines "
                    "as one record)"},
        FailureCase{"PolyNoSouthWest", [] { return Fixture("no_south_west.ggt"); },
                    ConvertGgtToPoly, "",
                    "grid has no node at column 0, row 200 (counting the four header lines as "
                    "one record)"},
        FailureCase{"PolyBottomSamplesOverrun", [] { return Fixture("bottom_overrun.ggt"); },
                    ConvertGgtToPoly, "",
                    "grid has no node in row 100 for bottom sample 3 of 7 (counting the four "
                    "header lines as one record)"},
        FailureCase{"TicShortHeader",
                    [] {
                        return CrLf({"GGT", "image", "map"});
                    },
                    ConvertGgtToTic, "",
                    "input past end of file (a grid begins after four header lines)"},
        FailureCase{"RsfShortHeader",
                    [] {
                        return CrLf({"GGT", "image", "map"});
                    },
                    ConvertGgtToRsf, "1",
                    "input past end of file (a grid begins after four header lines)"},
        FailureCase{"PolyEmpty", [] { return std::string(); }, ConvertGgtToPoly, "",
                    "input past end of file (a grid begins after four header lines)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ketrova
