/*
 * Runs ConvertGlcfToBqw on metadata texts and compares its output byte for byte. Tests hand a
 * source and a title to the fixture, then check the output folder against the world files and
 * headers that Bqw and Hdr build from expected values. Refused input is checked through the
 * ConversionError it raises.
 */
#include "convert/glcf.hpp"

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

const std::string kScene = "000000ABCDEFGHIJKLMNOPQRSTU.glcf";
constexpr std::array<std::string_view, 8> kBands = {"10", "20", "30", "40", "50", "60", "61", "70"};

// A number without a minus sign has a blank in its place, and a blank follows either kind, so
// callers pass " 423000 " but "-1.5 ".
std::string Bqw(std::string_view x, std::string_view y) {
    return CrLf({"30.00000000", "0.000000", "0.000000", "-30.00000000", x, y});
}

// One band of 8 bits takes one byte per pixel, so both row sizes equal the column count: 4 columns
// give 4 and 4.
std::string Hdr(std::int64_t rows, std::int64_t columns) {
    std::string r = std::to_string(rows);
    std::string c = std::to_string(columns);
    return CrLf({"BYTEORDER M", "LAYOUT BSQ", "NROWS " + r, "NCOLS " + c, "NBANDS 1", "NBITS 8",
                 "BANDROWBYTES " + c, "TOTALROWBYTES " + c});
}

class GlcfConversion : public test::BandPairRun {
  protected:
    void Convert(const std::string& source, std::string_view title) {
        Run(ConvertGlcfToBqw, source, title);
    }
    void ConvertText(std::string_view text, std::string_view title = kScene) {
        Convert(work_.Write("scene.glcf", text), title);
    }
    // Every world file of a run is the same, and so is every header.
    void ExpectBands(std::string_view scene, const std::string& bqw, const std::string& hdr) {
        // Comparing whole sets makes a stray file fail as well as a lacking one: eight bands must
        // give exactly 16 files.
        std::set<std::string> expected;
        for (std::string_view band : kBands) {
            std::string base = std::string(scene) + "_b" + std::string(band);
            expected.insert(base + ".bqw");
            expected.insert(base + ".hdr");
            EXPECT_EQ(ReadBytes(out_.File(base + ".bqw")), bqw) << base;
            EXPECT_EQ(ReadBytes(out_.File(base + ".hdr")), hdr) << base;
        }
        EXPECT_EQ(Written(), expected);
    }
};

TEST_F(GlcfConversion, EightBandsOfOneSizeNamedAfterTheScene) {
    Convert(TestData("glcf/" + kScene), kScene);
    ExpectBands("ABCDEFGHIJKLMNOPQRSTU", Bqw(" 423000 ", " 5720000 "), Hdr(3, 4));
    std::string scratch = ReadBytes(job_.TempFilePath);
    // The scratch copy holds three blanks here: "Rows = 3" with a blank in place of its equals
    // sign.
    EXPECT_NE(scratch.find("\r\nRows   3\r\n"), std::string::npos);
}

// The scene name starts at the title's seventh character: "a.glcf" leaves nothing, while
// "123456x.glcf" leaves "x.glcf", extension included.
TEST_F(GlcfConversion, AShortTitleGivesAShortOrEmptySceneName) {
    Convert(TestData("glcf/" + kScene), "a.glcf");
    ExpectBands("", Bqw(" 423000 ", " 5720000 "), Hdr(3, 4));
    // The second ExpectBands wants an exact set, so the first run's files must go.
    std::filesystem::remove_all(out_.Path());
    Convert(TestData("glcf/" + kScene), "123456x.glcf");
    ExpectBands("x.glcf", Bqw(" 423000 ", " 5720000 "), Hdr(3, 4));
}

TEST_F(GlcfConversion, EqualsSignsWithoutBlanksStillSplit) {
    ConvertText(
        "USGS_Projection_Parameters=0 0 0\nUL=-1.5,7\nWRS_Row=25\nRows=40000\nColumns=6920\n");
    ExpectBands("ABCDEFGHIJKLMNOPQRSTU", Bqw("-1.5 ", " 7 "), Hdr(40000, 6920));
}

// A file without its parameters would become world files and headers of
// zeros: refused, naming what is missing, with nothing written.
TEST_F(GlcfConversion, WithoutTheParameterLinesNothingIsWritten) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Projection = UTM\r\nWRS_Row = 25\r\nRows = 3\r\nColumns = 4\r\n",
         "missing USGS_Projection_Parameters"},
        {"USGS_Projection_Parameters = \"0\"\r\nUL_Corner_Map = (1, 2)\r\nRows = 3\r\n",
         "missing WRS_Row"},
    };
    for (const auto& [text, reason] : cases) {
        try {
            ConvertText(text);
            // Unlike FAIL, this does not return, so the next case still runs.
            ADD_FAILURE() << "no error for " << reason;
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.Description().rfind(reason, 0), 0u) << error.Description();
        }
        EXPECT_TRUE(Written().empty()) << reason;
    }
}

TEST_F(GlcfConversion, ASourceEndingInsideARead) {
    std::string source = work_.Write("cut.glcf", "WRS_Row = 25\r\nRows = 3\r\n");
    try {
        Convert(source, kScene);
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.File(), source);
        EXPECT_EQ(error.Line(), 2);
        EXPECT_EQ(error.Description(), "input past end of file");
    }
}

}  // namespace
}  // namespace ketrova
