#include "convert/l1g.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/conversion_error.hpp"
#include "support/band_pair_run.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

using test::CrLf;
using test::ReadBytes;
using test::TempDir;
using test::TestData;

const std::string kSmallScene = "L71181025_02520000829_MTL.L1G";

std::string Bqw(std::string_view width, std::string_view height, std::string_view x,
                std::string_view y) {
    return CrLf({width, "0.000000", "0.000000", height, x, y});
}

std::string Hdr(std::int64_t rows, std::int64_t columns) {
    std::string r = std::to_string(rows);
    std::string c = std::to_string(columns);
    return CrLf({"BYTEORDER M", "LAYOUT BSQ", "NROWS " + r, "NCOLS " + c, "NBANDS 1", "NBITS 8",
                 "BANDROWBYTES " + c, "TOTALROWBYTES " + c});
}

std::string Replaced(std::string text, std::string_view what, std::string_view with) {
    std::size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return text.replace(at, what.size(), with);
}

class L1gConversion : public test::BandPairRun {
  protected:
    void Convert(const std::string& source, std::string_view title) {
        Run(ConvertL1gToBqw, source, title);
    }
    void ConvertText(std::string_view text, std::string_view title = kSmallScene) {
        Convert(work_.Write(std::string(title), text), title);
    }
    std::string Out(std::string_view name) const { return ReadBytes(out_.File(name)); }
};

TEST_F(L1gConversion, NineWorldFilesAndTenHeadersNamedAfterTheScene) {
    Convert(TestData("l1g/" + kSmallScene), kSmallScene);
    const std::string a = "L71181025_02520000829_b";
    const std::string b = "L72181025_02520000829_b";
    EXPECT_EQ(Written(), (std::set<std::string>{
                             a + "10.bqw", a + "20.bqw", a + "30.bqw", a + "40.bqw", a + "50.bqw",
                             a + "61.bqw", b + "62.bqw", b + "70.bqw", b + "80.bqw", a + "10.hdr",
                             a + "20.hdr", a + "30.hdr", a + "40.hdr", a + "50.hdr", a + "60.hdr",
                             a + "61.hdr", b + "62.hdr", b + "70.hdr", b + "80.hdr"}));

    // Every world file carries the same corner, whatever its pixel size.
    const std::string thirty = Bqw("30.00000000", "-30.00000000", " 423000 ", " 5720000 ");
    for (std::string_view band : {"10", "20", "30", "40", "50"}) {
        EXPECT_EQ(Out(a + std::string(band) + ".bqw"), thirty) << band;
        EXPECT_EQ(Out(a + std::string(band) + ".hdr"), Hdr(3, 4)) << band;
    }
    EXPECT_EQ(Out(b + "70.bqw"), thirty);
    EXPECT_EQ(Out(a + "60.hdr"), Hdr(3, 4));
    EXPECT_EQ(Out(b + "70.hdr"), Hdr(3, 4));
    const std::string sixty = Bqw("60.00000000", "-60.00000000", " 423000 ", " 5720000 ");
    EXPECT_EQ(Out(a + "61.bqw"), sixty);
    EXPECT_EQ(Out(b + "62.bqw"), sixty);
    EXPECT_EQ(Out(a + "61.hdr"), Hdr(2, 2));
    EXPECT_EQ(Out(b + "62.hdr"), Hdr(2, 2));
    EXPECT_EQ(Out(b + "80.bqw"), Bqw("15.00000000", "-15.00000000", " 423000 ", " 5720000 "));
    EXPECT_EQ(Out(b + "80.hdr"), Hdr(6, 8));

    // The typed destination name counts only through its folder, and the
    // cleaned copy stays for the next run to replace.
    EXPECT_FALSE(std::filesystem::exists(job_.DstPath));
    EXPECT_NE(ReadBytes(job_.TempFilePath).find("    PRODUCT_SAMPLES_PAN = 8\r\n"),
              std::string::npos);
}

struct TitleCase {
    std::string_view title;
    std::string_view first;
    std::string_view second;
};

class L1gTitles : public L1gConversion, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(L1gTitles, TwoSceneNamesFromTheTitle) {
    const TitleCase& c = GetParam();
    Convert(TestData("l1g/" + kSmallScene), c.title);
    std::set<std::string> written = Written();
    EXPECT_TRUE(written.count(std::string(c.first) + "_b10.bqw")) << c.title;
    EXPECT_TRUE(written.count(std::string(c.first) + "_b61.hdr")) << c.title;
    EXPECT_TRUE(written.count(std::string(c.second) + "_b62.bqw")) << c.title;
    EXPECT_TRUE(written.count(std::string(c.second) + "_b80.hdr")) << c.title;
    EXPECT_EQ(written.size(), 19u);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, L1gTitles,
    ::testing::Values(TitleCase{"L71181025_02520000829_MTL.L1G", "L71181025_02520000829",
                                "L72181025_02520000829"},
                      TitleCase{"L71181025_025200008290", "L71181025_02520000829",
                                "L72181025_02520000829"},
                      TitleCase{"L7short_MTL.L1G", "L7short_MTL.L1G", "L72hort_MTL.L1G"},
                      TitleCase{"abcd", "abcd", "L72d"},
                      // Three characters or fewer: the second name is "L72" alone.
                      TitleCase{"L72", "L72", "L72"}, TitleCase{"ab", "ab", "L72"}));

struct RealMtl {
    std::string_view file;
    std::string_view first;
    std::string_view second;
    std::string_view x;
    std::string_view y;
    std::array<std::int64_t, 6> counts;  // columns and rows at 15, 30 and 60 metres
};

class RealMtlFiles : public L1gConversion, public ::testing::WithParamInterface<RealMtl> {};

TEST_P(RealMtlFiles, CornerAndCountsAsTheFileLists) {
    const RealMtl& c = GetParam();
    Convert(TestData("l1g/" + std::string(c.file)), c.file);
    const std::string first(c.first);
    const std::string second(c.second);
    EXPECT_EQ(Out(first + "_b10.bqw"), Bqw("30.00000000", "-30.00000000", c.x, c.y));
    EXPECT_EQ(Out(second + "_b80.bqw"), Bqw("15.00000000", "-15.00000000", c.x, c.y));
    EXPECT_EQ(Out(second + "_b80.hdr"), Hdr(c.counts[1], c.counts[0]));
    EXPECT_EQ(Out(first + "_b10.hdr"), Hdr(c.counts[3], c.counts[2]));
    EXPECT_EQ(Out(first + "_b61.hdr"), Hdr(c.counts[5], c.counts[4]));
    EXPECT_EQ(Written().size(), 19u);
}

INSTANTIATE_TEST_SUITE_P(
    Landsat, RealMtlFiles,
    ::testing::Values(RealMtl{"L71090081_08120090415_MTL.L1G",
                              "L71090081_08120090415",
                              "L72090081_08120090415",
                              " 182012.5 ",
                              " 6750987.5 ",
                              {19282, 16802, 9641, 8401, 9641, 8401}},
                      RealMtl{"L71091075_07520150202_MTL.L1G",
                              "L71091075_07520150202",
                              "L72091075_07520150202",
                              " 232012.5 ",
                              " 7707987.5 ",
                              {19362, 16722, 9681, 8361, 9681, 8361}},
                      // A TM file has no band 8 lines: the six lines after the corners are
                      // the 30- and 60-metre counts and two file names, which read as 0.
                      RealMtl{"L5090081_08120090407_MTL.L1G",
                              "L5090081_08120090407_",
                              "L7290081_08120090407_",
                              " 186012.5 ",
                              " 6751987.5 ",
                              {9561, 8401, 9561, 8401, 0, 0}},
                      // The newer layout holds none of the old names.
                      RealMtl{"LE71820292001120SGS00_MTL.L1G",
                              "LE71820292001120SGS00",
                              "L721820292001120SGS00",
                              " 0 ",
                              " 0 ",
                              {0, 0, 0, 0, 0, 0}}));

TEST_F(L1gConversion, CountsBeyondSixteenBitsAreWrittenAsRead) {
    std::string text = ReadBytes(TestData("l1g/" + kSmallScene));
    ConvertText(Replaced(text, "PRODUCT_SAMPLES_REF = 4\n", "PRODUCT_SAMPLES_REF = 40000\n"));
    EXPECT_EQ(Out("L71181025_02520000829_b10.hdr"), Hdr(3, 40000));
}

TEST_F(L1gConversion, WithoutTheCornerOrCountLinesTheValuesAreZero) {
    std::string text = ReadBytes(TestData("l1g/" + kSmallScene));
    text = Replaced(text, "PRODUCT_LR_CORNER_LON", "PRODUCT_LR_CORNER_LNG");
    ConvertText(Replaced(text, "PRODUCT_LR_CORNER_MAPY", "PRODUCT_LR_CORNER_Y"));
    EXPECT_EQ(Out("L71181025_02520000829_b10.bqw"),
              Bqw("30.00000000", "-30.00000000", " 0 ", " 0 "));
    EXPECT_EQ(Out("L72181025_02520000829_b80.hdr"), Hdr(0, 0));
}

TEST_F(L1gConversion, TheLastMatchingLineCounts) {
    std::string text = ReadBytes(TestData("l1g/" + kSmallScene));
    text += "PRODUCT_LR_CORNER_LON = 1\n  X = 7\n  Y = -8.5\n";
    ConvertText(text);
    EXPECT_EQ(Out("L71181025_02520000829_b10.bqw"),
              Bqw("30.00000000", "-30.00000000", " 7 ", "-8.5 "));
}

TEST_F(L1gConversion, ASourceEndingInsideTheCountsIsAnErrorAtItsLastLine) {
    std::string source =
        work_.Write("cut_MTL.L1G", "    PRODUCT_LR_CORNER_MAPY = 1\n    PRODUCT_SAMPLES_PAN = 8\n");
    try {
        Convert(source, "cut_MTL.L1G");
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.File(), source);
        EXPECT_EQ(error.Line(), 2);
        EXPECT_EQ(error.Description(), "input past end of file");
    }
    EXPECT_TRUE(Written().empty());
}

TEST_F(L1gConversion, RunningAgainReplacesEveryFile) {
    std::filesystem::create_directory(out_.Path());
    out_.Write("L71181025_02520000829_b10.bqw", std::string(300, 'x'));
    out_.Write("L72181025_02520000829_b80.hdr", std::string(300, 'x'));
    Convert(TestData("l1g/" + kSmallScene), kSmallScene);
    Convert(TestData("l1g/" + kSmallScene), kSmallScene);
    EXPECT_EQ(Out("L71181025_02520000829_b10.bqw"),
              Bqw("30.00000000", "-30.00000000", " 423000 ", " 5720000 "));
    EXPECT_EQ(Out("L72181025_02520000829_b80.hdr"), Hdr(6, 8));
    EXPECT_EQ(Written().size(), 19u);
}

}  // namespace
}  // namespace ketrova
