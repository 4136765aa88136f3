#include "formats/world_file.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include "support/test_support.hpp"
#include "text/text_writer.hpp"

namespace ketrova {
namespace {

using test::CrLf;
using test::ReadBytes;
using test::TempDir;

struct TypedSizeCase {
    const char* sizeText;
    double x;
    double y;
    std::string expected;
};

void PrintTo(const TypedSizeCase& c, std::ostream* out) {
    *out << "pixel size " << c.sizeText;
}

class TypedSizeWorldFile : public ::testing::TestWithParam<TypedSizeCase> {};

TEST_P(TypedSizeWorldFile, WritesSixLinesExactly) {
    const TypedSizeCase& c = GetParam();
    TempDir dir;
    std::string path = dir.File("out.tfw");
    TextWriter writer(path);
    WriteTypedSizeWorldFile(writer, c.sizeText, c.x, c.y);
    writer.Close();
    EXPECT_EQ(ReadBytes(path), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    PixelSizeTexts, TypedSizeWorldFile,
    ::testing::Values(
        TypedSizeCase{
            "35", 7391520.25, 6105300.5,
            CrLf({"35", "0.00000000", "0.00000000", "-35", " 7391520.25 ", " 6105300.5 "})},
        TypedSizeCase{"150", 0, 0.5,
                      CrLf({"150", "0.00000000", "0.00000000", "-150", " 0 ", " .5 "})},
        // Typed text is kept character for character, decimal part and all.
        TypedSizeCase{"12.5", -121.555, -0.25,
                      CrLf({"12.5", "0.00000000", "0.00000000", "-12.5", "-121.555 ", "-.25 "})},
        TypedSizeCase{"35abc", 1e16, 1,
                      CrLf({"35abc", "0.00000000", "0.00000000", "-35abc", " 1E+16 ", " 1 "})},
        // A size typed with its own minus sign is not doubled on line 4.
        TypedSizeCase{"-5", 10, 20,
                      CrLf({"-5", "0.00000000", "0.00000000", "5", " 10 ", " 20 "})}));

TEST(WorldFile, WritesTheGivenTextsOfOtherForms) {
    TempDir dir;
    std::string path = dir.File("band.bqw");
    TextWriter writer(path);
    WriteWorldFile(writer, "60.00000000", "0.000000", "-60.00000000", 500000.5, -10.25);
    writer.Close();
    EXPECT_EQ(ReadBytes(path), CrLf({"60.00000000", "0.000000", "0.000000", "-60.00000000",
                                     " 500000.5 ", "-10.25 "}));
}

TEST(AffineWorldFile, WritesTheTermsInWorldOrderAndTheUpperLeftPixelCentre) {
    TempDir dir;
    std::string path = dir.File("fit.tfw");
    TextWriter writer(path);
    // GDAL's order: X origin, X per column, X per row, Y origin, Y per
    // column, Y per row; the world file's: A, D, B, E, C, F.
    WriteAffineWorldFile(writer, {1000, 2, 0.5, 5000, 0.25, -3});
    writer.Close();
    EXPECT_EQ(ReadBytes(path), CrLf({"2", "0.25", "0.5", "-3", "1001.25", "4998.625"}));

    TextWriter precise(path);
    // Fifteen significant digits, no blanks, a negative zero as 0.
    WriteAffineWorldFile(precise, {382448.75, 0.1 / 3, -0.0, 3741040.25, 0, -2.0 / 3});
    precise.Close();
    EXPECT_EQ(ReadBytes(path), CrLf({"0.0333333333333333", "0", "0", "-0.666666666666667",
                                     "382448.766666667", "3741039.91666667"}));
}

TEST(PixelSizeAccepted, TakesFitInAnyCaseBesideAPositiveNumber) {
    for (const char* text : {"fit", "FIT", "Fit", "35", "2.5E-05"}) {
        EXPECT_TRUE(PixelSizeAccepted(text)) << text;
    }
    for (const char* text : {"fits", " fit", "fit ", "-fit", "PixSize", "0"}) {
        EXPECT_FALSE(PixelSizeAccepted(text)) << text;
    }
    EXPECT_TRUE(IsFitPixelSize("fIt"));
    EXPECT_FALSE(IsFitPixelSize("35"));
}

TEST(NegatedSizeText, RemovesOnlyALeadingMinus) {
    EXPECT_EQ(NegatedSizeText("35"), "-35");
    EXPECT_EQ(NegatedSizeText("-35"), "35");
    EXPECT_EQ(NegatedSizeText("3-5"), "-3-5");
    EXPECT_EQ(NegatedSizeText(""), "-");
}

}  // namespace
}  // namespace ketrova
