/*
 * Writes small files into a temporary folder and asks JpegHeaderProbe for their pixel size.
 * Pictures come from TinyJpeg with a known width and height, and one of them gets large metadata
 * segments put in front of its frame header. Broken or missing input must give an empty optional,
 * which the tests check with has_value before they read the size.
 */
#include "system/image_probe.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/test_support.hpp"
#include "support/tiny_jpeg.hpp"

namespace ketrova {
namespace {

using test::TempDir;
using test::TinyJpeg;

struct SizeCase {
    int width;
    int height;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// SizeCase. Failures then show 40000x2 in place of raw bytes.
void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height;
}

class JpegSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(JpegSizes, AreReadFromTheHeader) {
    TempDir dir;
    std::string path = dir.Write("browse.jpg", TinyJpeg(GetParam().width, GetParam().height));
    std::optional<PixelSize> size = JpegHeaderProbe().Measure(path);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, GetParam().width);
    EXPECT_EQ(size->height, GetParam().height);
}

// Wider than a 16-bit signed count holds, too.
INSTANTIATE_TEST_SUITE_P(Pictures, JpegSizes,
                         ::testing::Values(SizeCase{300, 200}, SizeCase{1, 1}, SizeCase{40000, 2}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// Metadata segments of about 1.3 MB stand before the frame header: the
// probe must read on past its first block to find the size.
TEST(JpegHeaderProbe, FindsTheFrameHeaderBehindLargeMetadata) {
    std::string jpeg = TinyJpeg(300, 200);
    std::string metadata;
    for (int i = 0; i < 20; ++i) {
        // The length field counts its own two bytes, so 65533 bytes of payload follow. One segment
        // takes 2 + 65535 = 65537 bytes, and twenty take 1310740.
        metadata += "\xFF\xE1\xFF\xFF";  // APP1, length 65535 with the length bytes
        metadata += std::string(65533, 'x');
    }
    // Offset 2 is just behind the start marker FF D8, which must stay first for the file to count
    // as a JPEG.
    jpeg.insert(2, metadata);
    TempDir dir;
    std::optional<PixelSize> size = JpegHeaderProbe().Measure(dir.Write("big.jpg", jpeg));
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, 300);
    EXPECT_EQ(size->height, 200);
}

struct BrokenCase {
    const char* name;
    std::string bytes;
};

// Prints the name alone, as the bytes may be unprintable.
void PrintTo(const BrokenCase& c, std::ostream* out) {
    *out << c.name;
}

class NotAPicture : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(NotAPicture, MeasuresNothing) {
    TempDir dir;
    EXPECT_FALSE(JpegHeaderProbe().Measure(dir.Write("x.jpg", GetParam().bytes)).has_value());
}

// The cut case keeps the first 20 bytes of a good picture, so it starts as a JPEG and ends before
// a size can be read.
INSTANTIATE_TEST_SUITE_P(
    Files, NotAPicture,
    ::testing::Values(BrokenCase{"Empty", ""}, BrokenCase{"Text", "not a picture\r\n"},
                      BrokenCase{"OnlyTheStartMarker", "\xFF\xD8"},
                      BrokenCase{"CutBeforeTheFrameHeader", TinyJpeg(300, 200).substr(0, 20)},
                      BrokenCase{"Png", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JpegHeaderProbe, MeasuresNothingForWhatIsNoFile) {
    TempDir dir;
    EXPECT_FALSE(JpegHeaderProbe().Measure(dir.File("missing.jpg")).has_value());
    // A folder can be opened for reading on POSIX systems, but reading from it fails, so it is a
    // case apart from the missing file.
    EXPECT_FALSE(JpegHeaderProbe().Measure(dir.Path().string()).has_value());
    // A pipe without a writer must not block the probe.
    std::string fifo = dir.File("pipe.jpg");
    // Opening a pipe for reading normally waits for a writer. A probe that did so would hang the
    // test here and never reach the expectation.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(JpegHeaderProbe().Measure(fifo).has_value());
}

}  // namespace
}  // namespace ketrova
