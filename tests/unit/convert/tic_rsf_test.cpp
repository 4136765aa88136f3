#include "convert/tic_rsf.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/conversion_error.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

using test::CrLf;
using test::ReadBytes;
using test::TempDir;
using test::TestData;

class TicRsf : public ::testing::Test {
  protected:
    // Converts `source` (a path) into dir/out.<ext> and returns the bytes.
    std::string Run(void (*conversion)(ConversionJob&, const ConversionOptions&),
                    const std::string& source, const char* ext) {
        job.SrcPath = source;
        job.DstPath = dir.File(std::string("out.") + ext);
        conversion(job, options);
        return ReadBytes(job.DstPath);
    }
    std::string TicToRsf(std::string_view tic) {
        return Run(ConvertTicToRsf, dir.Write("in.tic", tic), "rsf");
    }
    std::string RsfToTic(std::string_view rsf) {
        return Run(ConvertRsfToTic, dir.Write("in.rsf", rsf), "tic");
    }

    TempDir dir;
    ConversionJob job;
    ConversionOptions options;
};

TEST_F(TicRsf, TicToRsfWritesHeaderAndRowsWithPositiveRows) {
    EXPECT_EQ(Run(ConvertTicToRsf, TestData("tic_rsf/three.tic"), "rsf"),
              ReadBytes(TestData("tic_rsf/three.rsf")));
}

TEST_F(TicRsf, EveryLineEndAndSeparatorReadsTheSame) {
    const std::string expected = ReadBytes(TestData("tic_rsf/three.rsf"));
    for (const char* tic : {
             "10 -20 350 870\r\n30.50 -40 360.25 880\r\n-5 0 1E+16 -0.0001\r\n",
             "10 -20 350 870\r30.50 -40 360.25 880\r-5 0 1E+16 -0.0001\r",
             "10 -20 350 870\n30.50 -40 360.25 880\n-5 0 1E+16 -0.0001\n",
             "10 -20 350 870\n30.50 -40 360.25 880\n-5 0 1E+16 -0.0001",
             "10,-20,350,870\r\n30.50, -40 ,360.25,880\r\n-5\t0\t1E+16\t-0.0001\r\n",
             // Blank lines are no records and are not counted.
             "\r\n10 -20 350 870\r\n  \t \r\n30.50 -40 360.25 880\r\n-5 0 1E+16 -0.0001\r\n\r\n",
         }) {
        EXPECT_EQ(TicToRsf(tic), expected) << tic;
    }
}

TEST_F(TicRsf, RecordsAreCountedInFields) {
    // Five values on one line and three on the next: two records, and the
    // header counts the two lines.
    EXPECT_EQ(TicToRsf("1 -2 3 4 5\r\n-6 7 8\r\n"),
              CrLf({"2 2", "\"1\" 2 1 0.00 4 3 0.00 1", "\"2\" 6 5 0.00 8 7 0.00 1"}));
}

TEST_F(TicRsf, EmptyTicGivesTheHeaderOnly) {
    EXPECT_EQ(TicToRsf(""), CrLf({"2 0"}));
    EXPECT_EQ(TicToRsf("\r\n \r\n"), CrLf({"2 0"}));
}

TEST_F(TicRsf, CountsPastSixteenBits) {
    std::string tic;
    for (int i = 0; i < 100000; ++i) {
        tic += "1 -2 3 4\r\n";
    }
    std::string rsf = TicToRsf(tic);
    EXPECT_EQ(rsf.substr(0, 10), "2 100000\r\n");
    const std::string last = "\"100000\" 2 1 0.00 4 3 0.00 1\r\n";
    EXPECT_EQ(rsf.substr(rsf.size() - last.size()), last);
}

// Only the header line is skipped: a point labelled "2" is a point like any
// other, wherever it stands.
struct LabelCase {
    const char* name;
    std::string rsf;
    std::string tic;
};

class RsfLabels : public TicRsf, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(RsfLabels, EveryRowIsKept) {
    EXPECT_EQ(RsfToTic(GetParam().rsf), GetParam().tic);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RsfLabels,
    ::testing::Values(
        LabelCase{"SecondOfThree", ReadBytes(TestData("tic_rsf/three.rsf")),
                  CrLf({"10 20 350 870", "30.5 40 360.25 880", "-5 0 1E+16 -0.0001"})},
        LabelCase{"OnlyRow", CrLf({"2 1", "\"2\" 7 8 0 9 10 0 1"}), CrLf({"8 7 10 9"})},
        LabelCase{
            "FirstAndLast",
            CrLf({"2 3", "\"2\" 1 1 0 1 1 0 1", "\"1\" 2 2 0 2 2 0 1", "\"2\" 3 3 0 3 3 0 1"}),
            CrLf({"1 1 1 1", "2 2 2 2", "3 3 3 3"})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TicRsf, RoundTripKeepsEveryPointAndLosesTheSignOfY) {
    std::string rsf = TicToRsf("1 -2 3 4\r\n5 6 7 8\r\n9 -10 11 12\r\n");
    EXPECT_EQ(RsfToTic(rsf), CrLf({"1 2 3 4", "5 6 7 8", "9 10 11 12"}));
}

// A TIC has no header, so an empty one is a table of no points; an RSF
// without its header line is cut short, and the older destination stays.
struct EmptyCase {
    const char* name;
    bool tic;
    const char* bytes;
    bool fails;
    const char* written;  // the destination afterwards (it held "older")
};

class EmptySources : public TicRsf, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptySources, GiveNoPointsOrAnErrorAtLineOne) {
    const EmptyCase& c = GetParam();
    job.SrcPath = dir.Write(c.tic ? "in.tic" : "in.rsf", c.bytes);
    job.DstPath = dir.Write(c.tic ? "out.rsf" : "out.tic", "older\r\n");
    try {
        (c.tic ? ConvertTicToRsf : ConvertRsfToTic)(job, options);
        EXPECT_FALSE(c.fails) << "no error";
    } catch (const ConversionError& error) {
        EXPECT_TRUE(c.fails) << error.what();
        EXPECT_EQ(error.File(), job.SrcPath);
        EXPECT_EQ(error.Line(), 1);
        EXPECT_EQ(error.Description(), "input past end of file");
    }
    EXPECT_EQ(ReadBytes(job.DstPath), c.written);
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptySources,
                         ::testing::Values(EmptyCase{"EmptyTic", true, "", false, "2 0\r\n"},
                                           EmptyCase{"EmptyRsf", false, "", true, "older\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TicRsf, CornerLabelsAreKeptAndTheCountIsNotRead) {
    EXPECT_EQ(
        Run(ConvertRsfToTic, TestData("tic_rsf/corners.rsf"), "tic"),
        CrLf({"0 0 13.25 52.5", "4200 0 14.75 52.5", "4200 4100 14.75 51.5", "0 4100 13.25 51.5"}));
    // Five rows under a header of four, a label with a blank, no header at
    // all: the first line is skipped unread, every row after it is read.
    EXPECT_EQ(
        RsfToTic(CrLf({"2 4", "\"1\" 1 1 0 1 1 0 1", "\"N W\" 2 2 0 2 2 0 1", "\"3\" 3 3 0 3 3 0 1",
                       "\"4\" 4 4 0 4 4 0 1", "\"5\" 5.50 5 0 5 5 0.00 1 trailing words"})),
        CrLf({"1 1 1 1", "2 2 2 2", "3 3 3 3", "4 4 4 4", "5 5.5 5 5"}));
    EXPECT_EQ(RsfToTic(CrLf({"\"1\" 9 9 0 9 9 0 1", "\"3\" 3 3 0 3 3 0 1"})), CrLf({"3 3 3 3"}));
}

TEST_F(TicRsf, BlankLinesInAnRsfAreNoRecords) {
    EXPECT_EQ(RsfToTic("2 2\r\n\r\n\"1\" 1 2 0 3 4 0 1\r\n   \r\n\"3\" 5 6 0 7 8 0 1\r\n\r\n"),
              CrLf({"2 1 4 3", "6 5 8 7"}));
}

struct BadInput {
    const char* name;
    bool tic;  // the source is a TIC (else an RSF)
    const char* bytes;
    std::int64_t line;
    const char* description;
    const char* written;  // what the destination holds after the error
};

class TicRsfErrors : public TicRsf, public ::testing::WithParamInterface<BadInput> {};

TEST_P(TicRsfErrors, StopWithFileLineAndReasonKeepingWhatWasWritten) {
    const BadInput& c = GetParam();
    std::string source = dir.Write(c.tic ? "in.tic" : "in.rsf", c.bytes);
    job.SrcPath = source;
    job.DstPath = dir.File(c.tic ? "out.rsf" : "out.tic");
    try {
        (c.tic ? ConvertTicToRsf : ConvertRsfToTic)(job, options);
        ADD_FAILURE() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.File(), source);
        EXPECT_EQ(error.Line(), c.line);
        EXPECT_EQ(error.Description(), c.description);
    }
    EXPECT_EQ(ReadBytes(job.DstPath), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TicRsfErrors,
    ::testing::Values(BadInput{"TicWord", true, "1 2 3 4\r\n5 six 7 8\r\n", 2,
                               "not a number: 'six'", "2 2\r\n\"1\" 2 1 0.00 4 3 0.00 1\r\n"},
                      BadInput{"TicCutShort", true, "1 2 3 4\r\n5 6 7\r\n", 2,
                               "input past end of file", "2 2\r\n\"1\" 2 1 0.00 4 3 0.00 1\r\n"},
                      BadInput{"TicOutOfRange", true, "1 2 3 4e999\r\n", 1,
                               "number out of range: '4e999'", "2 1\r\n"},
                      BadInput{"RsfWordAsNumber", false, "2 1\r\n\"1\" 1 2 0 x 4 0 1\r\n", 2,
                               "not a number: 'x'", ""},
                      BadInput{"RsfCutShort", false,
                               "2 2\r\n\"1\" 1 2 0 3 4 0 1\r\n\"3\" 1 2 0\r\n", 3,
                               "input past end of file", "2 1 4 3\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TicRsf, UnreadableSourceWritesNothing) {
    job.SrcPath = dir.File("missing.tic");
    job.DstPath = dir.File("out.rsf");
    try {
        ConvertTicToRsf(job, options);
        ADD_FAILURE();
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.Description(), "cannot open for reading: No such file or directory");
    }
    EXPECT_FALSE(std::filesystem::exists(job.DstPath));

    job.SrcPath = dir.Path().string();
    EXPECT_THROW(ConvertRsfToTic(job, options), ConversionError);
    EXPECT_FALSE(std::filesystem::exists(job.DstPath));
}

TEST_F(TicRsf, DestinationThatCannotBeCreated) {
    job.SrcPath = dir.Write("in.tic", "1 2 3 4\r\n");
    job.DstPath = dir.File("no/such/folder/out.rsf");
    try {
        ConvertTicToRsf(job, options);
        ADD_FAILURE();
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.File(), job.DstPath);
        EXPECT_EQ(error.Description(), "cannot open for writing: No such file or directory");
    }
}

}  // namespace
}  // namespace ketrova
