#include "core/conversion_error.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ketrova {
namespace {

struct NameCase {
    std::string name;
    std::string quoted;   // QuoteNameForMessage
    std::string escaped;  // EscapeForMessage
};

class MessageNames : public testing::TestWithParam<NameCase> {};

TEST_P(MessageNames, PlainAsTheyAreTheRestQuotedAndEscaped) {
    EXPECT_EQ(QuoteNameForMessage(GetParam().name), GetParam().quoted);
    EXPECT_EQ(EscapeForMessage(GetParam().name), GetParam().escaped);
}

INSTANTIATE_TEST_SUITE_P(
    Names, MessageNames,
    testing::Values(NameCase{"a.tic", "a.tic", "a.tic"},
                    NameCase{"maps/sheet-1_b.TAB", "maps/sheet-1_b.TAB", "maps/sheet-1_b.TAB"},
                    NameCase{"k\xc3\xb6ln.tic", "k\xc3\xb6ln.tic", "k\xc3\xb6ln.tic"},
                    NameCase{"", "''", ""}, NameCase{"a b.tic", "'a b.tic'", "a b.tic"},
                    NameCase{"it's.tic", "'it\\'s.tic'", "it's.tic"},
                    NameCase{"say \"x\".tic", "'say \"x\".tic'", "say \"x\".tic"},
                    NameCase{"back\\slash", "'back\\\\slash'", "back\\slash"},
                    NameCase{"two\nlines.tic", "'two\\nlines.tic'", "two\\nlines.tic"},
                    NameCase{"cr\r\ttab", "'cr\\r\\ttab'", "cr\\r\\ttab"},
                    NameCase{"\x1b[31mred", "'\\x1b[31mred'", "\\x1b[31mred"},
                    NameCase{"del\x7f", "'del\\x7f'", "del\\x7f"},
                    NameCase{std::string("nul\0x", 5), "'nul\\x00x'", "nul\\x00x"}));

struct MessageCase {
    std::string file;
    std::int64_t line;
    std::string description;
    std::string message;
};

class ErrorMessages : public testing::TestWithParam<MessageCase> {};

// One line whatever the name or the description holds.
TEST_P(ErrorMessages, OneLineWithTheFileAndLine) {
    const MessageCase& c = GetParam();
    ConversionError error(c.file, c.line, c.description);
    EXPECT_EQ(std::string(error.what()), c.message);
    EXPECT_EQ(error.File(), c.file);
    EXPECT_EQ(error.Description(), c.description);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorMessages,
    testing::Values(
        MessageCase{"a.tic", 3, "input past end of file", "a.tic:3: input past end of file"},
        MessageCase{"a.tic", 0, "cannot open", "a.tic: cannot open"},
        MessageCase{"a\nb.tic", 2, "not a number: 'x'", "'a\\nb.tic':2: not a number: 'x'"},
        MessageCase{"a.tic", 1, "bad\nvalue", "a.tic:1: bad\\nvalue"},
        MessageCase{"", 0, "no source\r\n", "no source\\r\\n"}));

}  // namespace
}  // namespace ketrova
