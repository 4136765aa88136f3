/*
 * Drives TextReader over small files and checks what its ways of reading give: whole lines, free
 * fields, strict numbers, sweeps of several decimals, and passes that only count or skip lines.
 * Many tests place a field or line end across the end of the 64 KiB buffer, where a reader is most
 * likely to go wrong. Others read the same bytes in two ways and require the same result, line
 * number included. Errors are checked by file, line and text, and the last tests cover the line
 * limit and Rewind.
 */
#include "text/text_reader.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/conversion_error.hpp"
#include "support/test_support.hpp"
#include "text/numbers.hpp"

namespace ketrova {
namespace {

using test::TempDir;

// Reads to the end and returns what was read as copies, so the temporary file may go when the
// function returns.
std::vector<std::string> Lines(const std::string& bytes) {
    TempDir dir;
    TextReader reader(dir.Write("in.txt", bytes));
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line)) {
        lines.push_back(line);
    }
    return lines;
}

using LineList = std::vector<std::string>;

TEST(WholeLines, EndAtCrLfLoneCrAndLoneLf) {
    EXPECT_EQ(Lines("a\r\nb\rc\nd"), (LineList{"a", "b", "c", "d"}));
    EXPECT_EQ(Lines("a\r\n"), (LineList{"a"}));
    // LF followed by CR is not a pair: the LF ends "a" and the CR then ends an empty line.
    EXPECT_EQ(Lines("a\n\r"), (LineList{"a", ""}));
    EXPECT_EQ(Lines("\r\n\r\n"), (LineList{"", ""}));
    // A line exists only if it has bytes or a line end, so an empty file has none, and an end of
    // file right behind a line end adds none.
    EXPECT_EQ(Lines(""), LineList{});
    // The lengths are given because a string made from a bare literal would stop at the NUL, which
    // the reader must keep.
    EXPECT_EQ(Lines(std::string("x\0y\n", 4)), LineList{std::string("x\0y", 3)});
}

TEST(WholeLines, CrLfSplitAcrossTheReadBuffer) {
    // The buffer holds 64 KiB: the CR is its last byte and the LF the first
    // of the next fill.
    std::string longLine(64 * 1024 - 1, 'x');
    EXPECT_EQ(Lines(longLine + "\r\nnext"), (LineList{longLine, "next"}));
    // Longer than three fills of the buffer, so the line has to be put together from several
    // pieces.
    std::string veryLong(200 * 1024, 'y');
    EXPECT_EQ(Lines(veryLong + "\n"), LineList{veryLong});
}

// Text made as it is read gives what the same bytes in a file give: the
// numbers, the lines, and the line of an end met inside a record, however
// the feed cuts the text.
TEST(FedText, ReadsAsTheSameFileWould) {
    // Reads until the end of the text throws, the only way out of the loop, and returns the
    // numbers together with the line that the error names.
    auto numbersAndEnd = [](TextReader& reader) {
        std::vector<double> numbers;
        try {
            for (;;) {
                numbers.push_back(reader.ReadNumber());
            }
        } catch (const ConversionError& error) {
            return std::make_pair(numbers, error.Line());
        }
    };
    // The texts end in a line end, in the middle of a line, and behind 70000 blanks that push the
    // numbers past the first buffer fill.
    for (std::string text : {std::string("1 2\r\n3,4\r\n\r\n  5\r\n"), std::string("1 2\r\n3 4"),
                             std::string(70000, ' ') + "7\r\n8"}) {
        TempDir dir;
        TextReader file(dir.Write("in.txt", text));
        auto expected = numbersAndEnd(file);
        for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
            std::size_t at = 0;
            // The feed may write at most room bytes and returns how many it wrote. Once at reaches
            // the end of the text the count is 0, which tells the reader that nothing more will
            // come.
            TextReader fed("in.txt", [&](char* buffer, std::size_t room) {
                std::size_t count = std::min({piece, room, text.size() - at});
                std::copy_n(text.data() + at, count, buffer);
                at += count;
                return count;
            });
            EXPECT_EQ(numbersAndEnd(fed), expected) << piece;
        }
    }
}

TEST(FreeFields, NumbersEndAtBlanksCommasAndLineEnds) {
    TempDir dir;
    // The blank and the comma behind the 6 count as one separator; otherwise an empty field would
    // come between 6 and 7.
    TextReader reader(dir.Write("in.txt", "   1,2 3\r\n4\r5\n\t6 ,7"));
    for (double expected : {1, 2, 3, 4, 5, 6, 7}) {
        EXPECT_EQ(reader.ReadNumber(), expected);
    }
    EXPECT_TRUE(reader.AtEnd());
}

TEST(FreeFields, QuotedTextIsOneFieldWithoutItsQuotes) {
    TempDir dir;
    // Inside quotes neither the blank nor the comma ends the field, and the comma behind the
    // closing quote belongs to the separator.
    TextReader reader(dir.Write("in.txt", "\"N W\" 20,\"a,b\",x\r\n"));
    EXPECT_EQ(reader.ReadText(), "N W");
    EXPECT_EQ(reader.ReadNumber(), 20);
    EXPECT_EQ(reader.ReadText(), "a,b");
    EXPECT_EQ(reader.ReadText(), "x");
    EXPECT_TRUE(reader.AtEnd());
}

TEST(FreeFields, AnyKindTakesNumbersAsNumbersAndTheRestAsText) {
    TempDir dir;
    TextReader reader(dir.Write("in.txt", "12 1.50e1 NW 12abc ab cd ,\"2\"\r\n"));
    AnyField field = reader.ReadAny();
    EXPECT_TRUE(field.isNumber);
    EXPECT_EQ(field.text, "12");
    field = reader.ReadAny();
    EXPECT_TRUE(field.isNumber);
    EXPECT_EQ(field.number, 15);
    // A number's text is its value formatted anew, so 1.50e1 comes back as "15" and not as it was
    // spelled.
    EXPECT_EQ(field.text, "15");
    // Text runs on to the next comma or line end, blanks and all.
    field = reader.ReadAny();
    EXPECT_FALSE(field.isNumber);
    // The 12abc inside is not looked at by itself, as the field began as text. The blank before
    // the comma is not part of the result.
    EXPECT_EQ(field.text, "NW 12abc ab cd");
    field = reader.ReadAny();
    // Quotes make a field text even when it holds only digits.
    EXPECT_FALSE(field.isNumber);
    EXPECT_EQ(field.text, "2");
}

// Short decimals take a path of their own that keeps their digits as the
// text: it must give what formatting the value would.
struct AnyCase {
    const char* field;
    bool isNumber;
    double number;
    const char* text;
};

class AnyKind : public ::testing::TestWithParam<AnyCase> {};

// Runs each field through the overload that fills an existing AnyField and compares both its value
// and its text.
TEST_P(AnyKind, NumberAndTextAsFormattingWouldGive) {
    const AnyCase& c = GetParam();
    TempDir dir;
    // Once in the middle of the buffer, once cut by its end.
    std::string padding(64 * 1024 - 3, ' ');
    for (const std::string& before : {std::string(), padding}) {
        TextReader reader(dir.Write("in.txt", before + c.field + " next\r\n"));
        AnyField field;
        reader.ReadAny(field);
        EXPECT_EQ(field.isNumber, c.isNumber) << c.field;
        // For text the number carries no meaning and is not compared.
        if (c.isNumber) {
            EXPECT_EQ(field.number, c.number) << c.field;
        }
        EXPECT_EQ(field.text, c.text) << c.field;
        // Shows that the field took its own separator and nothing behind it.
        EXPECT_EQ(reader.ReadAny().text, "next") << c.field;
    }
}

// The commas in "12abc," and "-," are needed: text runs on to a comma or line end and would take
// in the word "next" as well. Both begin like a number but count as text, because what follows the
// blank or comma must be a complete number.
INSTANTIATE_TEST_SUITE_P(
    Fields, AnyKind,
    ::testing::Values(AnyCase{"007.50", true, 7.5, "7.5"}, AnyCase{"-0", true, 0, "0"},
                      AnyCase{"+.5", true, 0.5, "0.5"}, AnyCase{"5.", true, 5, "5"},
                      AnyCase{"-12.25", true, -12.25, "-12.25"},
                      AnyCase{"0.00001", true, 0.00001, "1E-05"},
                      AnyCase{"1234567890123456", true, 1234567890123456, "1.23456789012346E+15"},
                      AnyCase{"1.0e1", true, 10, "10"},
                      AnyCase{"4300000.125", true, 4300000.125, "4300000.125"},
                      AnyCase{"12abc,", false, 0, "12abc"}, AnyCase{"-,", false, 0, "-"},
                      AnyCase{"\"3\"", false, 0, "3"}));

// Four fields read in one sweep give what four reads of any kind give,
// line count included; where the sweep declines, nothing is consumed.
class ShortDecimalSweep : public ::testing::TestWithParam<const char*> {};

TEST_P(ShortDecimalSweep, AgreesWithFieldByFieldReading) {
    TempDir dir;
    // Each text at the start of the file and across the end of the buffer.
    for (std::size_t padding : {std::size_t{0}, std::size_t{64 * 1024 - 20},
                                std::size_t{64 * 1024 - 9}, std::size_t{64 * 1024 - 1}}) {
        std::string path = dir.Write("in.txt", std::string(padding, '\n') + GetParam() + "\r\nend");
        TextReader expected(path);
        TextReader swept(path);
        // Both readers now stand on the first byte of the text and have counted the same line
        // ends.
        expected.SkipBlankLines();
        swept.SkipBlankLines();
        std::array<double, 4> values{};
        std::array<PlainText, 4> texts{};
        // If the sweep declines, the other reader reads nothing either, so the checks below
        // compare two readers that must still stand at the start of the text.
        if (swept.ReadShortDecimals(4, values.data(), texts.data())) {
            for (std::size_t i = 0; i < 4; ++i) {
                AnyField field = expected.ReadAny();
                ASSERT_TRUE(field.isNumber) << GetParam();
                EXPECT_EQ(values[i], field.number) << GetParam() << " field " << i;
                // An empty text tells the caller to format the value; otherwise the kept spelling
                // must already be the formatted one.
                EXPECT_EQ(texts[i].size == 0 ? PlainNumber(values[i]) : texts[i].View(), field.text)
                    << GetParam() << " field " << i;
            }
        }
        EXPECT_EQ(swept.Line(), expected.Line()) << GetParam() << " after " << padding;
        // Both go on from the same byte.
        EXPECT_EQ(swept.ReadAny().text, expected.ReadAny().text) << GetParam();
    }
}

// Blanks, commas and each kind of line end separate the fields here, and some texts hold an
// exponent, a word, quotes, too many digits or too few fields. Whether the sweep takes a given
// text is left open; its answer only has to agree with reading field by field.
INSTANTIATE_TEST_SUITE_P(Nodes, ShortDecimalSweep,
                         ::testing::Values("       0        0  4300000.000  6100000.000", "1,2,3,4",
                                           "1 2\r3\n4", "1 2 , 3 4 ,", "1 2 3\r\n\r\n4",
                                           "1 2 3 1e5", "1 2 3 x", "1 2 3 \"4\"",
                                           "-0 +.5 5. 0.00001", "1234567890123456 1 2 3",
                                           "1 2 3 4.5.6", "1 2 3"));

TEST(FreeFields, AFieldThatFailsLeavesTheTargetAsItWas) {
    TempDir dir;
    TextReader reader(dir.Write("in.txt", "2.5 1e999\r\n"));
    AnyField field;
    reader.ReadAny(field);
    // 1e999 is beyond the range of a double. The error must come before anything is stored, so
    // field still holds the 2.5 of the read before.
    EXPECT_THROW(reader.ReadAny(field), ConversionError);
    EXPECT_TRUE(field.isNumber);
    EXPECT_EQ(field.text, "2.5");
}

// "Value" and "=" hold no number and give 0 each, while "2)" and "-3abc" give the number that they
// begin with.
TEST(FreeFields, LenientNumbersReadWordsAsZero) {
    TempDir dir;
    TextReader reader(dir.Write("in.txt", "Value = 1.5 2) -3abc\r\n"));
    for (double expected : {0.0, 0.0, 1.5, 2.0, -3.0}) {
        EXPECT_EQ(reader.ReadNumber(), expected);
    }
}

TEST(FreeFields, IntegersRoundHalfToEven) {
    TempDir dir;
    TextReader reader(dir.Write("in.txt", "2.5 3.5 -2.5 0.5 7.49\r\n"));
    // Halves go to the even neighbour: 2.5 down to 2, 3.5 up to 4, -2.5 to -2 and 0.5 to 0.
    for (std::int64_t expected : {2, 4, -2, 0, 7}) {
        EXPECT_EQ(reader.ReadInteger(), expected);
    }
}

TEST(FreeFields, WholeLineAfterAFieldReturnsTheRestOfTheLine) {
    TempDir dir;
    TextReader reader(dir.Write("in.txt", "1 2 rest, of it\r\n3\r\nnext\r\n"));
    std::string line;
    EXPECT_EQ(reader.ReadNumber(), 1);
    // Reading the 1 also took the blank behind it, so the rest of the line starts at the 2.
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "2 rest, of it");
    // A field that ends its line takes the line end with it.
    EXPECT_EQ(reader.ReadNumber(), 3);
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "next");
}

TEST(FreeFields, RecordsCrossLineEnds) {
    TempDir dir;
    // The sixth number stands on the second line and is read like its neighbours; a line end is
    // only a separator to field reads.
    TextReader reader(dir.Write("in.txt", "1 2 3 4 5\r\n6 7 8\r\n"));
    double sum = 0;
    for (int i = 0; i < 8; ++i) {
        sum += reader.ReadNumber();
    }
    EXPECT_EQ(sum, 36);
    EXPECT_TRUE(reader.AtEnd());
}

TEST(FreeFields, EmptyFieldsBetweenCommas) {
    TempDir dir;
    TextReader reader(dir.Write("in.txt", "1,,3\r\n"));
    EXPECT_EQ(reader.ReadNumber(), 1);
    // Two commas enclose an empty field, which reads as 0 here, while ReadStrictNumber refuses it.
    EXPECT_EQ(reader.ReadNumber(), 0);
    EXPECT_EQ(reader.ReadNumber(), 3);
}

// Reads strict numbers until one fails. The fields argument must reach at least the failing field,
// or the loop ends without an error and the test fails.
void ExpectError(const std::string& bytes, int fields, std::int64_t line,
                 const std::string& description) {
    TempDir dir;
    TextReader reader(dir.Write("in.txt", bytes));
    try {
        for (int i = 0; i < fields; ++i) {
            // Moves past empty lines first, so that an error names the line where the field was
            // looked for.
            reader.SkipBlankLines();
            reader.ReadStrictNumber();
        }
        ADD_FAILURE() << "no error for " << bytes;
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.File(), dir.File("in.txt"));
        EXPECT_EQ(error.Line(), line);
        EXPECT_EQ(error.Description(), description);
    }
}

TEST(StrictNumbers, NameTheLineAndTheText) {
    ExpectError("1 2\r\n3 abc\r\n", 4, 2, "not a number: 'abc'");
    ExpectError("1 2\r\n3\r\n", 4, 2, "input past end of file");
    ExpectError("1 2\r3", 4, 2, "input past end of file");
    ExpectError("1\n\n\n", 2, 3, "input past end of file");
    ExpectError("1,,2", 3, 1, "not a number: ''");
    ExpectError("1e999", 1, 1, "number out of range: '1e999'");
    ExpectError("\x01\x02", 1, 1, "not a number: '\\x01\\x02'");
    ExpectError("\"x\"", 1, 1, "not a number: 'x'");
}

// Strict reading refuses only a field that does not begin with a number: 35abc gives 35, the
// quoted 12 is taken as 12, and &H10 is hexadecimal for 16.
TEST(StrictNumbers, AcceptWhatBeginsWithANumber) {
    TempDir dir;
    TextReader reader(dir.Write("in.txt", "35abc \"12\" -.5 &H10\r\n"));
    EXPECT_EQ(reader.ReadStrictNumber(), 35);
    EXPECT_EQ(reader.ReadStrictNumber(), 12);
    EXPECT_EQ(reader.ReadStrictNumber(), -0.5);
    EXPECT_EQ(reader.ReadStrictNumber(), 16);
}

TEST(Opening, ANamedPipeIsRefusedWithoutWaiting) {
    TempDir dir;
    std::string pipe = dir.File("pipe.tic");
    // A plain open for reading would wait for a writer that never comes, so the constructor has to
    // refuse the pipe without such a wait.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    try {
        TextReader reader(pipe);
        ADD_FAILURE();
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.Description(), "cannot open for reading: not a regular file");
    }
}

TEST(Opening, MissingFileAndFolderAreErrorsWithTheReason) {
    TempDir dir;
    try {
        TextReader reader(dir.File("missing.tic"));
        ADD_FAILURE();
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.Description(), "cannot open for reading: No such file or directory");
    }
    try {
        // The folder is refused by the constructor already, not by the first read.
        TextReader reader(dir.Path().string());
        ADD_FAILURE();
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.Description(), "cannot open for reading: Is a directory");
    }
}

}  // namespace
}  // namespace ketrova

namespace ketrova {
namespace {

// The counting pass against whole-line reading on random text of blanks,
// tabs, line ends and letters, long enough to cross many buffer fills.
TEST(ContentLines, AgreeWithWholeLineReading) {
    std::uint64_t state = 0x2545F4914F6CDD1Dull;
    // The order matters, as the modulus below picks from the front. 6 allows all of them, 5 leaves
    // out 'b', and 2 leaves only 'a' and the blank, which makes the whole text one long line.
    const char alphabet[] = {'a', ' ', '\t', '\r', '\n', 'b'};
    for (int round = 0; round < 6; ++round) {
        std::string text;
        // The first three rounds fit in one buffer fill, the last three need several.
        std::size_t size = round < 3 ? 300 : 200000;
        for (std::size_t i = 0; i < size; ++i) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            // Round by round fewer letters: long blank runs, then long lines.
            text += alphabet[state % (round % 3 == 0 ? 6 : round % 3 == 1 ? 5 : 2)];
        }
        TempDir dir;
        std::string path = dir.Write("in.txt", text);
        std::int64_t expected = 0;
        std::int64_t lines = 0;
        {
            TextReader reader(path);
            std::string line;
            while (reader.ReadLine(line)) {
                ++lines;
                // A content line has at least one byte that is neither blank nor tab; the
                // comparison adds 1 or 0.
                expected += line.find_first_not_of(" \t") != std::string::npos;
            }
        }
        TextReader reader(path);
        EXPECT_EQ(reader.CountContentLines(), expected) << "round " << round;
        EXPECT_TRUE(reader.AtEnd());
        // Skipping lines sees the same lines and the same empty ones.
        std::vector<std::string> kept;
        std::vector<bool> skipped;
        std::int64_t lastLine = 0;
        {
            TextReader whole(path);
            std::string line;
            while (whole.ReadLine(line)) {
                kept.push_back(line);
            }
            // Taken after the last line, as the number that the skipping and viewing readers must
            // end on too.
            lastLine = whole.Line();
        }
        TextReader skipper(path);
        bool empty = false;
        // Empty means without any byte. A line of blanks is not empty here, although it does not
        // count as a content line.
        while (skipper.SkipLine(empty)) {
            skipped.push_back(empty);
        }
        // And so does reading them as views.
        TextReader viewer(path);
        std::string_view view;
        std::string storage;
        std::size_t index = 0;
        while (viewer.ReadLineView(view, storage)) {
            // A mismatch in the number of lines must stop the test here, before kept is read past
            // its end.
            ASSERT_LT(index, kept.size()) << "round " << round;
            // A view owns no bytes, so it is compared before the next read is given the same
            // storage.
            EXPECT_EQ(view, kept[index]) << "round " << round << ", line " << index;
            ++index;
        }
        EXPECT_EQ(index, kept.size()) << "round " << round;
        EXPECT_EQ(viewer.Line(), lastLine) << "round " << round;
        ASSERT_EQ(skipped.size(), kept.size()) << "round " << round;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(skipped[i], kept[i].empty()) << "round " << round << ", line " << i;
        }
        EXPECT_EQ(skipper.Line(), lastLine) << "round " << round;
    }
}

}  // namespace
}  // namespace ketrova

namespace ketrova {
namespace {

using test::TempDir;

// A file of `head` followed by `length` NUL bytes, made sparse: a long
// line without writing one.
std::string LongLineFile(const TempDir& dir, const std::string& head, std::uintmax_t length) {
    std::string path = dir.Write("long.txt", head);
    // Growing a file this way fills it with NUL bytes, which are neither separators nor line ends,
    // so they all belong to the last line.
    std::filesystem::resize_file(path, head.size() + length);
    return path;
}

struct LongCase {
    const char* what;
    std::string head;  // the first line, then the start of the long one
    // Makes the one read that has to fail; the first line has been taken by then.
    std::function<void(TextReader&)> read;
};

class LongestLine : public testing::TestWithParam<LongCase> {};

TEST_P(LongestLine, BeyondTheLimitIsAnErrorNamingTheLine) {
    TempDir dir;
    // The NUL bytes alone are one more than the limit, so the line is too long whatever the head
    // put at its start.
    std::string path = LongLineFile(dir, GetParam().head, kLongestLine + 1);
    TextReader reader(path);
    std::string first;
    ASSERT_TRUE(reader.ReadLine(first));
    try {
        GetParam().read(reader);
        ADD_FAILURE() << GetParam().what << " grew past the limit";
    } catch (const ReadFailure& error) {
        EXPECT_EQ(error.File(), path);
        EXPECT_EQ(error.Line(), 2);
        EXPECT_EQ(error.Description(), "line longer than 64 MiB");
    }
}

// The start of the long line chooses the path through the reader: x opens an unquoted field, a
// quote one that is never closed, and 1 a number. Each of them has to stop at the limit and not
// collect the whole file.
INSTANTIATE_TEST_SUITE_P(
    Reads, LongestLine,
    testing::Values(LongCase{"a whole line", "first\r\n",
                             [](TextReader& r) {
                                 std::string line;
                                 r.ReadLine(line);
                             }},
                    LongCase{"an unquoted field", "first\r\nx",
                             [](TextReader& r) { r.ReadText(); }},
                    LongCase{"a quoted field", "first\r\n\"", [](TextReader& r) { r.ReadText(); }},
                    LongCase{"a number field", "first\r\n1", [](TextReader& r) { r.ReadNumber(); }},
                    LongCase{"any field", "first\r\n", [](TextReader& r) { r.ReadAny(); }}));

TEST(LongestLine, AtTheLimitIsRead) {
    TempDir dir;
    // The file has no line end, so the line ends with the file, at exactly the length still
    // allowed.
    TextReader reader(LongLineFile(dir, "", kLongestLine));
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line.size(), kLongestLine);
    EXPECT_FALSE(reader.ReadLine(line));
}

// Rewind goes back on the open file: lines, fields and line numbers start
// again, and a file put in the source's place in between is not read.
TEST(Rewind, ReadsTheSameOpenFileAgain) {
    TempDir dir;
    std::string path = dir.Write("in.tic", "1 2 3 4\r\nfive\r\n");
    TextReader reader(path);
    EXPECT_EQ(reader.ReadNumber(), 1);
    std::string line;
    // Takes the rest of the first line, "2 3 4"; the next call takes "five".
    ASSERT_TRUE(reader.ReadLine(line));
    ASSERT_TRUE(reader.ReadLine(line));
    // Line gives the line where reading would go on, so after two line ends it is 3 although the
    // file has no third line.
    EXPECT_EQ(reader.Line(), 3);
    EXPECT_TRUE(reader.AtEnd());

    std::string replacement = dir.Write("new.tic", "9 9 9 9\r\n");
    // The path now leads to the new file, while the open descriptor still refers to the old one. A
    // Rewind that opened the path again would read 9 and not 1.
    std::filesystem::rename(replacement, path);
    reader.Rewind();
    EXPECT_EQ(reader.Line(), 1);
    // The end reached before must be forgotten, or the reads below would find nothing.
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_EQ(reader.ReadNumber(), 1);
    EXPECT_EQ(reader.ReadNumber(), 2);
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "3 4");
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "five");
    EXPECT_EQ(reader.Line(), 3);
}

}  // namespace
}  // namespace ketrova
