#include "formats/landsat_keys.hpp"

#include <gtest/gtest.h>

#include "core/conversion_error.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::TestData;

TEST(LandsatNames, TheArchivesNamesInAnyCase) {
    for (std::string_view name : {"a_MTL.txt", "a_mtl.TXT", "a_MTL.xml", "a.L1G", "b_MTL.l1g"}) {
        EXPECT_TRUE(IsLandsatMetadataName(name)) << name;
    }
    for (std::string_view name : {"notes.txt", "a_ANG.txt", "granule.xml", "MTL.txt", "a_MTL"}) {
        EXPECT_FALSE(IsLandsatMetadataName(name)) << name;
    }
}

TEST(LandsatKeys, ValuesByNameUnquotedFirstOneWins) {
    TempDir dir;
    const std::string path = dir.Write("k_MTL.txt",
                                       "GROUP = L1_METADATA_FILE\n  A=\"x y\"\n  GROUP = B\n"
                                       "    A = 2\n    N = 1.5\n  END_GROUP = B\n"
                                       "END_GROUP = L1_METADATA_FILE\nEND\n");
    LandsatKeys keys = ReadLandsatKeys(path);
    ASSERT_NE(keys.Find("A"), nullptr);
    EXPECT_EQ(keys.Find("A")->text, "x y");
    EXPECT_EQ(keys.Number(*keys.Find("N")), 1.5);
    EXPECT_EQ(keys.Find("N")->line, 5);
    EXPECT_THROW(keys.Number(*keys.Find("A")), ConversionError);
}

// Each value knows the group it stands in, in either form: a Level-2
// file's own band list is told from the Level-1 record after it so.
TEST(LandsatKeys, EachValueKnowsItsGroup) {
    TempDir dir;
    struct {
        std::string_view name;
        std::string_view text;
    } forms[] = {
        {"g_MTL.txt",
         "GROUP = LANDSAT_METADATA_FILE\n  R = 0\n  GROUP = PRODUCT_CONTENTS\n    A = 1\n"
         "  END_GROUP = PRODUCT_CONTENTS\n  GROUP = LEVEL1_PROCESSING_RECORD\n    B = 2\n"
         "    GROUP = INNER\n      C = 3\n    END_GROUP = INNER\n    D = 4\n"
         "  END_GROUP = LEVEL1_PROCESSING_RECORD\nEND_GROUP = LANDSAT_METADATA_FILE\nEND\n"},
        {"g_MTL.xml",
         "<LANDSAT_METADATA_FILE>\n  <R>0</R>\n  <PRODUCT_CONTENTS>\n    <A>1</A>\n"
         "  </PRODUCT_CONTENTS>\n  <LEVEL1_PROCESSING_RECORD>\n    <B>2</B>\n"
         "    <INNER>\n      <C>3</C>\n    </INNER>\n    <D>4</D>\n"
         "  </LEVEL1_PROCESSING_RECORD>\n</LANDSAT_METADATA_FILE>\n"},
    };
    for (const auto& form : forms) {
        const LandsatKeys keys = ReadLandsatKeys(dir.Write(std::string(form.name), form.text));
        const std::pair<std::string_view, std::string_view> expected[] = {
            {"R", "LANDSAT_METADATA_FILE"},
            {"A", "PRODUCT_CONTENTS"},
            {"B", "LEVEL1_PROCESSING_RECORD"},
            {"C", "INNER"},
            {"D", "LEVEL1_PROCESSING_RECORD"}};
        for (const auto& [key, group] : expected) {
            ASSERT_NE(keys.Find(key), nullptr) << form.name << " " << key;
            EXPECT_EQ(keys.Find(key)->group, group) << form.name << " " << key;
        }
    }
}

// A byte order mark before either form is no part of its first line: the
// file reads as the same one without it.
TEST(LandsatKeys, AByteOrderMarkIsPassedOver) {
    TempDir dir;
    for (std::string_view fixture : {"l1g/LC81060712016134LGN00_MTL.txt",
                                     "l1g/LM01_L1GS_001010_19720908_20200909_02_T2_MTL.xml"}) {
        const std::string bytes = ReadBytes(TestData(fixture));
        const LandsatKeys plain = ReadLandsatKeys(dir.Write("plain_MTL.txt", bytes));
        const LandsatKeys marked =
            ReadLandsatKeys(dir.Write("marked_MTL.txt", "\xEF\xBB\xBF" + bytes));
        ASSERT_EQ(marked.All().size(), plain.All().size()) << fixture;
        for (std::size_t i = 0; i < plain.All().size(); ++i) {
            EXPECT_EQ(marked.All()[i].key, plain.All()[i].key) << fixture;
            EXPECT_EQ(marked.All()[i].text, plain.All()[i].text) << fixture;
            EXPECT_EQ(marked.All()[i].line, plain.All()[i].line) << fixture;
        }
    }
}

struct RefusedCase {
    std::string_view name;
    std::string_view content;
    std::int64_t line;
    std::string_view reason;
};

class LandsatRefused : public ::testing::TestWithParam<RefusedCase> {};

// What is not whole Landsat metadata names the file, the line and why.
TEST_P(LandsatRefused, NamesTheFileTheLineAndWhy) {
    const RefusedCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.Write(c.name, c.content);
    try {
        ReadLandsatKeys(path);
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.File(), path);
        EXPECT_EQ(error.Line(), c.line);
        EXPECT_NE(error.Description().find(c.reason), std::string::npos) << error.Description();
    }
}

constexpr std::string_view kHead =
    "GROUP = L1_METADATA_FILE\n  GROUP = PRODUCT_METADATA\n  X = 1\n";

INSTANTIATE_TEST_SUITE_P(
    Files, LandsatRefused,
    ::testing::Values(
        RefusedCase{"a_MTL.txt", kHead, 3,
                    "the file ends without END_GROUP = L1_METADATA_FILE and END: it is cut short"},
        RefusedCase{"a_MTL.txt",
                    "GROUP = LANDSAT_METADATA_FILE\n X = 1\nEND_GROUP = LANDSAT_METADATA_FILE\n\n",
                    4, "the file ends without END: it is cut short"},
        RefusedCase{"a_MTL.txt", "GROUP = L1_METADATA_FILE\n X = 1\nEND\n", 3,
                    "END comes before END_GROUP = L1_METADATA_FILE"},
        RefusedCase{"a_MTL.txt", "GROUP = OTHER\nEND_GROUP = OTHER\nEND\n", 0,
                    "not Landsat metadata"},
        RefusedCase{"a_MTL.txt", "\x89PNG\r\n\x1a\n", 0, "not Landsat metadata"},
        RefusedCase{"a_MTL.xml", "<?xml version=\"1.0\"?>\n<ECS>\n</ECS>\n", 2,
                    "not Landsat metadata: the root element is <ECS>"},
        RefusedCase{"a_MTL.xml", "<?xml version=\"1.0\"?>\n<LANDSAT_METADATA_FILE>\n  <X>1</X>\n",
                    3, "the file ends without </LANDSAT_METADATA_FILE>: it is cut short"},
        RefusedCase{"empty_MTL.txt", "", 0, "not Landsat metadata"}));

TEST(LandsatKeys, AMissingFileCannotBeOpened) {
    TempDir dir;
    try {
        ReadLandsatKeys(dir.File("missing_MTL.txt"));
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.File(), dir.File("missing_MTL.txt"));
        EXPECT_EQ(error.Description(), "cannot open for reading: No such file or directory");
    }
}

// Nothing after END belongs to the metadata.
TEST(LandsatKeys, ReadingStopsAtEnd) {
    TempDir dir;
    const LandsatKeys keys = ReadLandsatKeys(dir.Write(
        "e_MTL.txt", "GROUP = L1_METADATA_FILE\nEND_GROUP = L1_METADATA_FILE\nEND\nX = 1\n"));
    EXPECT_EQ(keys.Find("X"), nullptr);
}

// from_chars reads "nan" and "inf" as numbers; no value of the file is one.
TEST(LandsatKeys, NonFiniteValuesAreNoNumbers) {
    TempDir dir;
    const LandsatKeys keys = ReadLandsatKeys(dir.Write(
        "n_MTL.txt",
        "GROUP = L1_METADATA_FILE\n A = nan\n B = -INF\n C = +Infinity\n D = NaN\n E = 1e999\n"
        " F = -1.5E+3\nEND_GROUP = L1_METADATA_FILE\nEND\n"));
    struct {
        std::string_view key;
        std::int64_t line;
        std::string_view reason;
    } cases[] = {{"A", 2, "not a number: 'nan' (A)"},
                 {"B", 3, "not a number: '-INF' (B)"},
                 {"C", 4, "not a number: '+Infinity' (C)"},
                 {"D", 5, "not a number: 'NaN' (D)"},
                 {"E", 6, "number out of range: '1e999' (E)"}};
    for (const auto& c : cases) {
        try {
            keys.Number(*keys.Find(c.key));
            ADD_FAILURE() << c.key << " read as a number";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.Line(), c.line) << c.key;
            EXPECT_EQ(error.Description(), c.reason);
        }
    }
    EXPECT_EQ(keys.Number(*keys.Find("F")), -1500);
}

}  // namespace
}  // namespace ketrova
