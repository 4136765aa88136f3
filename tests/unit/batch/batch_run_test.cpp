#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/dispatch.hpp"
#include "app/pair_table.hpp"
#include "batch/batch_run.hpp"
#include "core/conversion_error.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

namespace fs = std::filesystem;

// A pair's batch form, as Begin runs it with batch mode on.
void RunInBatch(std::string_view source, std::string_view destination, ConversionJob& job,
                ConversionOptions options) {
    options.Batch = true;
    RunPair(*FindPair(source, destination), job, options);
}
using test::TempDir;

// What a fake conversion saw, call by call.
struct Visit {
    std::string srcPath, dstPath, srcBase, dstBase;
};
std::vector<Visit> visits;

void RecordVisit(ConversionJob& job, const ConversionOptions&) {
    visits.push_back({job.SrcPath, job.DstPath, job.SrcBase, job.DstBase});
}

class Batch : public ::testing::Test {
  protected:
    void SetUp() override {
        visits.clear();
        job.SrcDir = source.Path().string() + "/";
        job.DstDir = destination.Path().string() + "/";
        job.TempFilePath = destination.File("ketrova.temp");
    }
    void Touch(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            source.Write(name, "");
        }
    }

    TempDir source;
    TempDir destination;
    ConversionJob job;
    ConversionOptions options;
};

TEST_F(Batch, MatchesTheLastThreeLettersInAnyCaseAndNamesByThem) {
    Touch({"a.met", "b.MET", "abcmet", "c.txt", "met"});
    fs::create_directory(source.Path() / "sub.met");
    job.DstExt = "poly";
    RunBatch(job, options, "MET", RecordVisit,
             {.progress = ProgressRule::Whole, .setsSrcBase = true, .setsDstBase = true});
    ASSERT_EQ(visits.size(), 4u);  // by name: a.met, abcmet, b.MET, met
    EXPECT_EQ(visits[0].srcPath, source.File("a.met"));
    EXPECT_EQ(visits[0].dstPath, destination.File("a.poly"));
    EXPECT_EQ(visits[0].srcBase, "a");
    EXPECT_EQ(visits[0].dstBase, "a.");
    EXPECT_EQ(visits[1].dstPath, destination.File("abcpoly"));
    EXPECT_EQ(visits[1].srcBase, "ab");
    EXPECT_EQ(visits[2].dstPath, destination.File("b.poly"));
    EXPECT_EQ(visits[3].dstPath, destination.File("poly"));
    EXPECT_EQ(visits[3].srcBase, "");
    EXPECT_EQ(job.PrgBatch.value, 100);
}

TEST_F(Batch, EmptyFolderLeavesTheBarAtZeroAndWritesNothing) {
    Touch({"notes.txt"});
    job.PrgBatch.value = 42;
    job.DstExt = "tic";
    RunInBatch("TAB", "tic", job, options);
    EXPECT_EQ(job.PrgBatch.value, 0);
    EXPECT_TRUE(fs::is_empty(destination.Path()));
}

struct ProgressCase {
    ProgressRule rule;
    std::int64_t files;
    float expected;
};

class Progress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(Progress, FinalValueAfterEveryFile) {
    const ProgressCase& c = GetParam();
    float value = 0;
    double runningSum = 0;
    for (std::int64_t i = 0; i < c.files; ++i) {
        value = NextProgress(c.rule, value, runningSum, c.files);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 100);
    }
    EXPECT_FLOAT_EQ(value, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, Progress,
                         ::testing::Values(ProgressCase{ProgressRule::LessATenth, 3, 99.7f},
                                           ProgressCase{ProgressRule::NinetyNine, 3, 99},
                                           ProgressCase{ProgressRule::Whole, 3, 100},
                                           ProgressCase{ProgressRule::Whole, 9, 100},
                                           ProgressCase{ProgressRule::RunningSum, 9, 100},
                                           ProgressCase{ProgressRule::WholeRounded, 6, 100},
                                           ProgressCase{ProgressRule::WholeRounded, 3, 99},
                                           // More than 1000 files: each step is below zero.
                                           ProgressCase{ProgressRule::LessATenth, 2000, 0},
                                           ProgressCase{ProgressRule::Whole, 40000, 100}));

TEST(ProgressSteps, CountOfZeroDividesNothing) {
    double runningSum = 0;
    EXPECT_EQ(NextProgress(ProgressRule::RunningSum, 0, runningSum, 0), 100);
    EXPECT_EQ(NextProgress(ProgressRule::Whole, 0, runningSum, 0), 100);
}

TEST_F(Batch, ShowsEveryStep) {
    Touch({"a.tic", "b.tic"});
    job.DstExt = "tic";
    std::vector<std::string> shown;
    job.PrgBatch.shown = [&shown](float value, std::int64_t done, std::int64_t count,
                                  const std::string& file) {
        shown.push_back(std::to_string(static_cast<int>(value)) + " " + std::to_string(done) + "/" +
                        std::to_string(count) + " " + file);
    };
    RunBatch(job, options, "TIC", RecordVisit, {.progress = ProgressRule::Whole});
    EXPECT_EQ(shown, (std::vector<std::string>{"50 1/2 a.tic", "100 2/2 b.tic"}));
}

TEST_F(Batch, RefusesToWriteASourceOverItselfBeforeConvertingAnything) {
    Touch({"a.tic", "b.tic"});
    job.DstDir = job.SrcDir;
    job.DstExt = "tic";
    try {
        RunBatch(job, options, "TIC", RecordVisit, {.progress = ProgressRule::Whole});
        ADD_FAILURE();
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.File(), source.File("a.tic"));
    }
    EXPECT_TRUE(visits.empty());
}

TEST_F(Batch, FilesWrittenIntoTheSourceFolderAreNotVisited) {
    Touch({"a.tab"});
    job.DstDir = job.SrcDir;
    job.DstExt = "tab2";  // a.tab2 ends in "AB2": written, never matched
    RunBatch(job, options, "TAB",
             [](ConversionJob& j, const ConversionOptions&) {
                 test::WriteBytes(j.SrcPath + ".copy.tab", "");
                 visits.push_back({j.SrcPath, "", "", ""});
             },
             {.progress = ProgressRule::LessATenth, .listsAnew = true});
    EXPECT_EQ(visits.size(), 1u);
}

TEST_F(Batch, TabToTicConvertsEachAndStopsAtTheFailingFile) {
    std::string registration = test::ReadBytes(test::TestData("tab/sheet_4pt.tab"));
    source.Write("a.tab", registration);
    source.Write("b.TAB", registration);
    source.Write("c.tab", "!table\r\n(1,2) (x,4) Label \"1\"\r\n");
    source.Write("d.tab", registration);
    job.DstExt = "tic";
    try {
        RunInBatch("TAB", "tic", job, options);
        ADD_FAILURE();
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.File(), source.File("c.tab"));
    }
    EXPECT_TRUE(fs::exists(destination.File("a.tic")));
    EXPECT_TRUE(fs::exists(destination.File("b.tic")));
    EXPECT_FALSE(fs::exists(destination.File("d.tic")));
    EXPECT_EQ(test::ReadBytes(destination.File("a.tic")),
              test::ReadBytes(destination.File("b.tic")));
}

TEST_F(Batch, RsfToPolyWithPairsOnlyConvertsPairsAndStillStepsTheBar) {
    std::string rsf = test::CrLf({"2 1", "\"1\" 1 2 0 3 4 0 1"});
    source.Write("a.rsf", rsf);
    source.Write("a.jpg", "");
    source.Write("b.rsf", rsf);
    job.DstExt = "poly";
    options.PairsOnly = true;
    RunInBatch("RSF", "poly", job, options);
    EXPECT_EQ(test::ReadBytes(destination.File("a.poly")), test::CrLf({"999", "a", "4", "3"}));
    EXPECT_FALSE(fs::exists(destination.File("b.poly")));
    EXPECT_EQ(job.PrgBatch.value, 100);

    options.PairsOnly = false;
    RunInBatch("RSF", "poly", job, options);
    EXPECT_EQ(test::ReadBytes(destination.File("b.poly")), test::CrLf({"999", "b", "4", "3"}));
    EXPECT_EQ(job.SrcBase, "b");
}

TEST_F(Batch, RsfPairsOnlyWithNoPairVisitsEveryFileWithoutDividingByZero) {
    source.Write("a.rsf", test::CrLf({"2 0"}));
    source.Write("b.rsf", test::CrLf({"2 0"}));
    job.DstExt = "poly";
    options.PairsOnly = true;
    RunInBatch("RSF", "poly", job, options);
    EXPECT_TRUE(fs::is_empty(destination.Path()));
    EXPECT_EQ(job.PrgBatch.value, 100);
}

TEST_F(Batch, GgtOutlinesAreNamedAfterEachFile) {
    std::string grid = test::ReadBytes(test::TestData("ggt/grid15.ggt"));
    source.Write("a.ggt", grid);
    source.Write("b.ggt", grid);
    job.DstExt = "poly";
    RunInBatch("GGT", "poly", job, options);
    EXPECT_EQ(test::ReadBytes(destination.File("a.poly")).substr(0, 6), "0\r\na\r\n");
    EXPECT_EQ(test::ReadBytes(destination.File("b.poly")).substr(0, 6), "0\r\nb\r\n");
    EXPECT_EQ(job.DstBase, "b.");
    EXPECT_EQ(job.PrgBatch.value, 100);
}

TEST_F(Batch, TicToTicIntoItsOwnFolderRefusesBeforeTouchingAnything) {
    std::string tic = test::CrLf({"1 2 3 4"});
    source.Write("a.tic", tic);
    job.DstDir = job.SrcDir;
    job.DstExt = "tic";
    EXPECT_THROW(RunInBatch("TIC", "tic", job, options), ConversionError);
    EXPECT_EQ(test::ReadBytes(source.File("a.tic")), tic);
}

TEST_F(Batch, DispatcherRunsTheDriverWithBatchOn) {
    source.Write("a.tab", test::ReadBytes(test::TestData("tab/sheet_4pt.tab")));
    job.SrcType = "tab";
    job.DstExt = "rsf";
    options.Batch = true;
    EXPECT_EQ(DispatchConversion(job, options).outcome, DispatchOutcome::Ran);
    EXPECT_TRUE(fs::exists(destination.File("a.rsf")));
}

}  // namespace
}  // namespace ketrova
