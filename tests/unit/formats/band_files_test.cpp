#include "formats/band_files.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/conversion_error.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

using test::CrLf;
using test::ReadBytes;
using test::TempDir;

TEST(BandFileName, JoinsFolderSceneBandAndExtension) {
    EXPECT_EQ(BandFileName("/out/", "L71181025_02520000829", "61", ".bqw"),
              "/out/L71181025_02520000829_b61.bqw");
    // An empty scene name still names a file in the folder.
    EXPECT_EQ(BandFileName("/out/", "", "10", ".hdr"), "/out/_b10.hdr");
}

struct BqwCase {
    int pixelSize;
    double mapX;
    double mapY;
    std::string_view width;
    std::string_view height;
    std::string_view x;
    std::string_view y;
};

class BqwLayout : public ::testing::TestWithParam<BqwCase> {};

TEST_P(BqwLayout, FixedTextsPerPixelSizeAndCornerAsRead) {
    const BqwCase& c = GetParam();
    TempDir dir;
    WriteBqwFile(dir.File("band.bqw"), c.pixelSize, c.mapX, c.mapY);
    EXPECT_EQ(ReadBytes(dir.File("band.bqw")),
              CrLf({c.width, "0.000000", "0.000000", c.height, c.x, c.y}));
}

INSTANTIATE_TEST_SUITE_P(
    PixelSizes, BqwLayout,
    ::testing::Values(
        BqwCase{60, 500000.5, -10.25, "60.00000000", "-60.00000000", " 500000.5 ", "-10.25 "},
        BqwCase{30, 423000, 5720000, "30.00000000", "-30.00000000", " 423000 ", " 5720000 "},
        // No half-pixel shift and no rounding: the corner is written as read.
        BqwCase{15, 182012.5, 0.25, "15.00000000", "-15.00000000", " 182012.5 ", " .25 "},
        BqwCase{30, 0, 0, "30.00000000", "-30.00000000", " 0 ", " 0 "}));

TEST(HdrLayout, EightLinesWithTheColumnCountAsBothRowByteCounts) {
    TempDir dir;
    WriteHdrFile(dir.File("band.hdr"), 5965, 6920);
    EXPECT_EQ(ReadBytes(dir.File("band.hdr")),
              CrLf({"BYTEORDER M", "LAYOUT BSQ", "NROWS 5965", "NCOLS 6920", "NBANDS 1", "NBITS 8",
                    "BANDROWBYTES 6920", "TOTALROWBYTES 6920"}));
}

// A BQW of a grid in degrees keeps the digits its step needs.
TEST(BqwLayout, StepsInDegreesKeepTheirDecimals) {
    TempDir dir;
    WriteBqwFile(dir.File("band.bqw"), BandGrid{.columnX = 1.0 / 3600,
                                                .rowY = -1.0 / 3600,
                                                .mapX = 128.6685,
                                                .mapY = -14.8415,
                                                .stepDecimals = 14});
    EXPECT_EQ(ReadBytes(dir.File("band.bqw")),
              CrLf({"0.00027777777778", "0.000000", "0.000000", "-0.00027777777778", " 128.6685 ",
                    "-14.8415 "}));
}

struct PixelsCase {
    BandPixels pixels;
    std::vector<std::string> lines;
};

class HdrPixels : public ::testing::TestWithParam<PixelsCase> {};

// Eight-bit pixels keep the old header byte for byte; wider ones say their
// bits, their bytes a row and their byte order, signed and floating ones
// their type.
TEST_P(HdrPixels, SayWhatOnePixelIs) {
    const PixelsCase& c = GetParam();
    TempDir dir;
    WriteHdrFile(dir.File("band.hdr"), 3, 4, c.pixels);
    std::string expected;
    for (const std::string& line : c.lines) {
        expected += line + "\r\n";
    }
    EXPECT_EQ(ReadBytes(dir.File("band.hdr")), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Types, HdrPixels,
    ::testing::Values(
        PixelsCase{{8, SampleKind::Unsigned},
                   {"BYTEORDER M", "LAYOUT BSQ", "NROWS 3", "NCOLS 4", "NBANDS 1", "NBITS 8",
                    "BANDROWBYTES 4", "TOTALROWBYTES 4"}},
        PixelsCase{{16, SampleKind::Unsigned},
                   {"BYTEORDER I", "LAYOUT BSQ", "NROWS 3", "NCOLS 4", "NBANDS 1", "NBITS 16",
                    "BANDROWBYTES 8", "TOTALROWBYTES 8"}},
        PixelsCase{{16, SampleKind::Signed},
                   {"BYTEORDER I", "LAYOUT BSQ", "NROWS 3", "NCOLS 4", "NBANDS 1", "NBITS 16",
                    "BANDROWBYTES 8", "TOTALROWBYTES 8", "PIXELTYPE SIGNEDINT"}},
        PixelsCase{{32, SampleKind::Float},
                   {"BYTEORDER I", "LAYOUT BSQ", "NROWS 3", "NCOLS 4", "NBANDS 1", "NBITS 32",
                    "BANDROWBYTES 16", "TOTALROWBYTES 16", "PIXELTYPE FLOAT"}}));

TEST(HdrLayout, ARowOfMoreBytesThanCountsIsRefused) {
    TempDir dir;
    EXPECT_THROW(WriteHdrFile(dir.File("band.hdr"), 1, std::int64_t{1} << 62, {16}),
                 ConversionError);
}

TEST(HdrLayout, CountsBeyondSixteenBitsAreWrittenAsRead) {
    TempDir dir;
    WriteHdrFile(dir.File("band.hdr"), 0, 40000);
    EXPECT_EQ(ReadBytes(dir.File("band.hdr")),
              CrLf({"BYTEORDER M", "LAYOUT BSQ", "NROWS 0", "NCOLS 40000", "NBANDS 1", "NBITS 8",
                    "BANDROWBYTES 40000", "TOTALROWBYTES 40000"}));
}

TEST(BandFiles, ReplaceFilesOfTheSameName) {
    TempDir dir;
    dir.Write("band.hdr", std::string(500, 'x'));
    dir.Write("band.bqw", std::string(500, 'x'));
    WriteHdrFile(dir.File("band.hdr"), 1, 2);
    WriteBqwFile(dir.File("band.bqw"), 30, 1, 2);
    EXPECT_EQ(ReadBytes(dir.File("band.hdr")),
              CrLf({"BYTEORDER M", "LAYOUT BSQ", "NROWS 1", "NCOLS 2", "NBANDS 1", "NBITS 8",
                    "BANDROWBYTES 2", "TOTALROWBYTES 2"}));
    EXPECT_EQ(ReadBytes(dir.File("band.bqw")),
              CrLf({"30.00000000", "0.000000", "0.000000", "-30.00000000", " 1 ", " 2 "}));
}

TEST(BandFiles, AnUncreatableFileIsAnErrorNamingIt) {
    TempDir dir;
    std::string path = dir.File("missing/band.hdr");
    try {
        WriteHdrFile(path, 1, 1);
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.File(), path);
        EXPECT_NE(error.Description().find("cannot open for writing"), std::string::npos);
    }
    EXPECT_THROW(WriteBqwFile(path, 30, 0, 0), ConversionError);
}

}  // namespace
}  // namespace ketrova
