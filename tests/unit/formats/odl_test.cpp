#include "formats/odl.hpp"

#include <gtest/gtest.h>

#include "core/conversion_error.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

using test::TempDir;

struct Seen {
    std::string path;  // blocks joined with "/"
    std::string name;
    std::string value;
    std::int64_t line;
};

std::vector<Seen> ReadAll(const std::string& file) {
    std::vector<Seen> seen;
    ReadOdl(file, [&seen](const OdlAttribute& attribute) {
        std::string path;
        for (const std::string& block : attribute.blocks) {
            path += (path.empty() ? "" : "/") + block;
        }
        seen.push_back(
            {path, std::string(attribute.name), std::string(attribute.value), attribute.line});
    });
    return seen;
}

TEST(OdlReader, BlocksInAnyCaseAndPaddedEquals) {
    TempDir dir;
    std::string file = dir.Write("a.met",
                                 "\n"
                                 "GROUP                  = INVENTORYMETADATA\n"
                                 "  GROUPTYPE            = MASTERGROUP\n"
                                 "  group=GPolygon\r\n"
                                 "    OBJECT = GRINGPOINTLATITUDE\r"
                                 "      NUM_VAL\t=\t4\n"
                                 "      VALUE                = (1.5, -2, 3e-06, 4)\n"
                                 "    END_OBJECT             = GRINGPOINTLATITUDE\n"
                                 "    Begin_Object = Second\n"
                                 "      Value = 7\n"
                                 "    End_Object\n"
                                 "  END_GROUP = GPolygon\n"
                                 "  CLASS = \"1\"\n"
                                 "END_GROUP = INVENTORYMETADATA\n"
                                 "END\n"
                                 "AFTER = 1\n");
    std::vector<Seen> seen = ReadAll(file);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].path, "INVENTORYMETADATA");
    EXPECT_EQ(seen[0].name, "GROUPTYPE");
    EXPECT_EQ(seen[1].path, "INVENTORYMETADATA/GPolygon/GRINGPOINTLATITUDE");
    EXPECT_EQ(seen[1].name, "NUM_VAL");
    EXPECT_EQ(seen[1].value, "4");
    EXPECT_EQ(seen[2].value, "(1.5, -2, 3e-06, 4)");
    EXPECT_EQ(seen[2].line, 7);
    EXPECT_EQ(seen[3].path, "INVENTORYMETADATA/GPolygon/Second");
    EXPECT_EQ(seen[4].path, "INVENTORYMETADATA");
    EXPECT_EQ(seen[4].name, "CLASS");
}

TEST(OdlReader, QuotedTextAndListsRunOverLineEnds) {
    TempDir dir;
    std::string file = dir.Write("a.met",
                                 "OBJECT = INPUTPOINTER\n"
                                 "  VALUE = (\"/a/one.hdf\", \"\n"
                                 "          /a/two = not a statement.hdf\", \"/a/three.hdf\")\n"
                                 "END_OBJECT = INPUTPOINTER\n"
                                 "OBJECT = LIST\n"
                                 "  VALUE = (1,\n"
                                 "           2)\n"
                                 "END_OBJECT = LIST\n");
    std::vector<Seen> seen = ReadAll(file);
    ASSERT_EQ(seen.size(), 2u);
    std::vector<std::string> items = OdlItems(seen[0].value);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], "/a/one.hdf");
    EXPECT_EQ(items[2], "/a/three.hdf");
    EXPECT_EQ(seen[1].path, "LIST");
    EXPECT_EQ(seen[1].line, 6);
    EXPECT_EQ(OdlItems(seen[1].value), (std::vector<std::string>{"1", "2"}));
}

TEST(OdlReader, AMissingEndObjectIsClosedWithItsGroup) {
    TempDir dir;
    std::string file = dir.Write("a.met",
                                 "GROUP = OUTER\n"
                                 "  OBJECT = LEFTOPEN\n"
                                 "END_GROUP = OUTER\n"
                                 "OBJECT = NEXT\n"
                                 "  VALUE = 1\n"
                                 "END_OBJECT = NEXT\n");
    std::vector<Seen> seen = ReadAll(file);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "NEXT");
}

TEST(OdlReader, TextStillOpenAtTheEndIsAnErrorWhereItBegan) {
    TempDir dir;
    for (std::string_view open : {"VALUE = \"no end\n", "VALUE = (1, 2,\n"}) {
        std::string file = dir.Write("a.met", "OBJECT = X\n" + std::string(open) + "\n\nmore\n");
        try {
            ReadAll(file);
            FAIL() << open;
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.File(), file);
            EXPECT_EQ(error.Line(), 2);
            EXPECT_NE(error.Description().find("not closed at end of file"), std::string::npos);
        }
    }
}

TEST(OdlItems, ListsAndPlainValues) {
    EXPECT_EQ(OdlItems("\"65\""), (std::vector<std::string>{"65"}));
    EXPECT_EQ(OdlItems("( \"a, b\" , c )"), (std::vector<std::string>{"a, b", "c"}));
    EXPECT_EQ(OdlItems("()"), (std::vector<std::string>{""}));
    EXPECT_EQ(OdlItems(""), (std::vector<std::string>{""}));
    EXPECT_EQ(OdlUnquoted(" \"x\" "), "x");
    EXPECT_EQ(OdlUnquoted("\""), "\"");
}

}  // namespace
}  // namespace ketrova
