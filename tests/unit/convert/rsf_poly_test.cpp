#include "convert/rsf_poly.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/conversion_error.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

using test::CrLf;
using test::ReadBytes;
using test::TempDir;

class RsfToPoly : public ::testing::Test {
  protected:
    void SetUp() override {
        job.Warned = [this](const std::string& message) { warnings.push_back(message); };
        job.SrcPath = dir.File("a.rsf");
        job.SrcBase = "a";
        job.DstPath = dir.File("a.poly");
    }
    std::string Convert(std::string_view rsf) {
        dir.Write("a.rsf", rsf);
        ConvertRsfToPoly(job, options);
        return ReadBytes(job.DstPath);
    }

    TempDir dir;
    ConversionJob job;
    ConversionOptions options;
    std::vector<std::string> warnings;
};

TEST_F(RsfToPoly, HeaderOnlyGivesTheIdentifierAndTheName) {
    EXPECT_EQ(Convert(CrLf({"2 0"})), CrLf({"999", "a"}));
}

TEST_F(RsfToPoly, FourPointsGiveMapXThenMapYInFileOrder) {
    // An older, longer outline is replaced, not appended to.
    dir.Write("a.poly", CrLf({"999", "a", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    std::string rsf = CrLf({
        "2 4",
        R"("1" 0 0 0.00 6100020.50 4300010.25 0.00 1)",
        R"("2" 0 8000 0.00 6100020 4400010 0.00 1)",
        // Fields past the eighth are swallowed by it.
        R"("3" -6000 8000 0.00 6000020.0 4400010.0 0.00 1 extra fields)",
        // A text field is written as it stands.
        R"("4" -6000 0 0.00 "north" "west" 0.00 1)",
    });
    EXPECT_EQ(Convert(rsf), CrLf({"999", "a", "4300010.25", "6100020.5", "4400010", "6100020",
                                  "4400010", "6000020", "west", "north"}));
}

TEST_F(RsfToPoly, BlankLinesAreNoRows) {
    std::string rsf =
        "2 2\r\n\r\n\"1\" 0 0 0.00 2 1 0.00 1\r\n  \r\n\"2\" 0 0 0.00 4 3 0.00 1\r\n\r\n";
    EXPECT_EQ(Convert(rsf), CrLf({"999", "a", "1", "2", "3", "4"}));
}

TEST_F(RsfToPoly, ShortLastRowStopsWithWhatWasWrittenKept) {
    try {
        Convert(CrLf({"2 2", R"("1" 0 0 0.00 2 1 0.00 1)", R"("2" 0 0 0.00 4)"}));
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.File(), job.SrcPath);
        EXPECT_EQ(error.Line(), 3);
        EXPECT_EQ(error.Description(), "input past end of file");
    }
    EXPECT_EQ(ReadBytes(job.DstPath), CrLf({"999", "a", "1", "2"}));
}

TEST_F(RsfToPoly, EmptySourceKeepsTheOlderOutline) {
    dir.Write("a.poly", CrLf({"999", "a"}));
    EXPECT_THROW(Convert(""), ConversionError);
    EXPECT_EQ(ReadBytes(job.DstPath), CrLf({"999", "a"}));
}

struct PairCase {
    const char* beside;  // a file beside a.rsf, or nullptr
    bool converted;
};

void PrintTo(const PairCase& c, std::ostream* out) {
    *out << (c.beside != nullptr ? c.beside : "no image");
}

class PairsOnly : public RsfToPoly, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairsOnly, ConvertsOnlyBesideAnImageOfTheSameName) {
    const PairCase& c = GetParam();
    if (c.beside != nullptr) {
        dir.Write(c.beside, "image");
    }
    options.PairsOnly = true;
    dir.Write("a.rsf", CrLf({"2 1", R"("1" 0 0 0.00 2 1 0.00 1)"}));
    ConvertRsfToPoly(job, options);
    EXPECT_EQ(std::filesystem::exists(job.DstPath), c.converted);
    // Nothing written is said, with the reason; a converted pair says nothing.
    if (c.converted) {
        EXPECT_TRUE(warnings.empty());
    } else {
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], job.SrcPath +
                                   ": no outline was written: \"pairs only\" is on and no image "
                                   "(a.jpg, .tif or .bmp, in any case) stands beside the RSF");
    }
}

INSTANTIATE_TEST_SUITE_P(Images, PairsOnly,
                         ::testing::Values(PairCase{"a.bmp", true}, PairCase{"a.jpg", true},
                                           PairCase{"a.tif", true},
                                           // The extension in any case; the name as the RSF's.
                                           PairCase{"a.JPG", true}, PairCase{"a.tIf", true},
                                           PairCase{"a.BMP", true}, PairCase{"A.jpg", false},
                                           PairCase{"a.png", false}, PairCase{"b.jpg", false},
                                           PairCase{"a.jpeg", false}, PairCase{nullptr, false}));

TEST_F(RsfToPoly, AFolderNamedLikeAnImageIsNoImage) {
    std::filesystem::create_directory(dir.File("a.jpg"));
    options.PairsOnly = true;
    dir.Write("a.rsf", CrLf({"2 0"}));
    ConvertRsfToPoly(job, options);
    EXPECT_FALSE(std::filesystem::exists(job.DstPath));
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(RsfToPoly, WithoutPairsOnlyNoImageIsNeeded) {
    EXPECT_EQ(Convert(CrLf({"2 0"})), CrLf({"999", "a"}));
}

}  // namespace
}  // namespace ketrova
