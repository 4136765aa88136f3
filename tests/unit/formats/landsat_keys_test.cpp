#include "formats/landsat_keys.hpp"

#include <gtest/gtest.h>

#include "core/conversion_error.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

using test::TempDir;

// Recognised by the names the archives give and by the outermost group or
// root: a _MTL.txt that is not Landsat metadata stays unrecognised.
struct Recognition {
    std::string_view name;
    std::string_view content;
    bool landsat;
};

class LandsatRecognition : public ::testing::TestWithParam<Recognition> {};

TEST_P(LandsatRecognition, ByNameAndContent) {
    const Recognition& c = GetParam();
    TempDir dir;
    EXPECT_EQ(IsLandsatMetadata(dir.Write(std::string(c.name), c.content)), c.landsat) << c.name;
}

constexpr std::string_view kOdl = "GROUP = L1_METADATA_FILE\r\n  X = 1\r\n";
constexpr std::string_view kCollection2 = "GROUP=LANDSAT_METADATA_FILE\n";
constexpr std::string_view kXml = "<?xml version=\"1.0\"?>\n<LANDSAT_METADATA_FILE>\n";

INSTANTIATE_TEST_SUITE_P(Names, LandsatRecognition,
                         ::testing::Values(Recognition{"a_MTL.txt", kOdl, true},
                                           Recognition{"a_mtl.TXT", kOdl, true},
                                           Recognition{"a_MTL.txt", kCollection2, true},
                                           Recognition{"a_MTL.xml", kXml, true},
                                           Recognition{"a.L1G", kOdl, true},
                                           Recognition{"a_MTL.txt", "GROUP = OTHER\n", false},
                                           Recognition{"a_MTL.xml", "<ECS>\n", false},
                                           Recognition{"notes.txt", kOdl, false},
                                           Recognition{"a_ANG.txt", kOdl, false}));

TEST(LandsatKeys, ValuesByNameUnquotedFirstOneWins) {
    TempDir dir;
    const std::string path =
        dir.Write("k_MTL.txt",
                  "GROUP = L1_METADATA_FILE\n  A=\"x y\"\n  GROUP = B\n    A = 2\n    N = 1.5\n");
    LandsatKeys keys = ReadLandsatKeys(path);
    ASSERT_NE(keys.Find("A"), nullptr);
    EXPECT_EQ(keys.Find("A")->text, "x y");
    EXPECT_EQ(keys.Number(*keys.Find("N")), 1.5);
    EXPECT_EQ(keys.Find("N")->line, 5);
    EXPECT_THROW(keys.Number(*keys.Find("A")), ConversionError);
}

}  // namespace
}  // namespace ketrova
