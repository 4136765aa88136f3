#include "formats/metadata_text.hpp"

#include <gtest/gtest.h>

#include "support/test_support.hpp"

namespace ketrova {
namespace {

using test::CrLf;
using test::ReadBytes;
using test::TempDir;

struct CleanCase {
    std::string_view line;
    CleaningRules rules;
    std::string_view cleaned;
};

class CleaningPass : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleaningPass, ReplacesInOrderAndTellsCaseApart) {
    const CleanCase& c = GetParam();
    EXPECT_EQ(CleanLine(c.line, c.rules), c.cleaned);
}

constexpr CleaningRules kRsf{};
constexpr CleaningRules kPoly{.dropValueAndQuotes = true};
constexpr CleaningRules kGlcf{.dropValueAndQuotes = true, .blankEquals = true};

INSTANTIATE_TEST_SUITE_P(
    Rules, CleaningPass,
    ::testing::Values(CleanCase{"  Value = (50.1, 50.3)", kRsf, "  Value =  50.1, 50.3)"},
                      CleanCase{"  Value = (50.1, 50.3)", kPoly, "  50.1, 50.3)"},
                      // Only the exact form goes: capitals and one blank stay.
                      CleanCase{"  VALUE = (50.1, 50.3)", kPoly, "  VALUE =  50.1, 50.3)"},
                      CleanCase{"  Value = \"2000-05-17\"", kPoly, "  Value = 2000-05-17"},
                      CleanCase{"  Value = \"2000-05-17\"", kRsf, "  Value = \"2000-05-17\""},
                      // A removal does not rescan what it joined.
                      CleanCase{"ValValue =  ue =  x", kPoly, "Value =  x"},
                      CleanCase{"Rows=3", kGlcf, "Rows 3"},
                      CleanCase{"UL = (1, 2)", kGlcf, "UL    1, 2)"}));

TEST(CleanCopy, OneLineForEverySourceLineWhateverItsEnd) {
    TempDir dir;
    std::string source = dir.Write("a.met", "a = (1)\r\nb\rc\n\nlast");
    WriteCleanCopy(source, dir.File("scratch"), kRsf);
    EXPECT_EQ(ReadBytes(dir.File("scratch")), CrLf({"a =  1)", "b", "c", "", "last"}));
}

TEST(CleanCopy, AMissingSourceLeavesTheScratchFileAlone) {
    TempDir dir;
    std::string scratch = dir.Write("scratch", "earlier run");
    EXPECT_THROW(WriteCleanCopy(dir.File("missing.met"), scratch, kRsf), ConversionError);
    EXPECT_EQ(ReadBytes(scratch), "earlier run");
}

TEST(CleanCopy, AScratchPathNamingTheSourceIsRefused) {
    TempDir dir;
    std::string source = dir.Write("a.met", "Value = (1)\r\n");
    EXPECT_THROW(WriteCleanCopy(source, source, kRsf), ConversionError);
    EXPECT_EQ(ReadBytes(source), "Value = (1)\r\n");
}

TEST(CleanCopy, ReadsThatFailInTheCopyNameTheSourceAndItsLine) {
    TempDir dir;
    std::string source = dir.Write("a.met", "one\ntwo\n");
    std::string scratch = dir.File("scratch");
    WriteCleanCopy(source, scratch, kRsf);
    try {
        ScanCleanCopy(scratch, source, [](TextReader& reader) {
            SkipLines(reader, 1);
            SkipLines(reader, 5);
        });
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.File(), source);
        EXPECT_EQ(error.Line(), 2);
        EXPECT_EQ(error.Description(), "input past end of file");
    }
}

TEST(MidText, ShortTextsGiveWhatTheyHave) {
    EXPECT_EQ(MidText("L71181025_02520000829_MTL.L1G", 1, 21), "L71181025_02520000829");
    EXPECT_EQ(MidText("L71181025_02520000829_MTL.L1G", 4, 18), "181025_02520000829");
    EXPECT_EQ(MidText("abc", 4, 18), "");
    EXPECT_EQ(MidText("abcdefg", 7, 21), "g");
    EXPECT_EQ(MidText("abcdef", 7, 21), "");
}

}  // namespace
}  // namespace ketrova
