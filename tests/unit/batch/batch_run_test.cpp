#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "app/batch_progress.hpp"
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
std::mutex visitsMutex;  // batches of several workers visit at once

void RecordVisit(ConversionJob& job, const ConversionOptions&) {
    std::lock_guard lock(visitsMutex);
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

// A destination that is a link to another source of the batch would
// write over that source: refused as a whole, naming the destination and
// the source, the source untouched.
TEST_F(Batch, RefusesADestinationThatIsAnotherSourceThroughALink) {
    Touch({"a.tic", "b.tic"});
    job.DstExt = "csv";
    std::filesystem::create_symlink(source.File("b.tic"), destination.File("a.csv"));
    try {
        RunBatch(job, options, "TIC", RecordVisit, {.progress = ProgressRule::Whole});
        ADD_FAILURE();
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.File(), destination.File("a.csv"));
        EXPECT_NE(error.Description().find(source.File("b.tic")), std::string::npos)
            << error.Description();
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
             {.progress = ProgressRule::LessATenth});
    EXPECT_EQ(visits.size(), 1u);
}

TEST_F(Batch, TabToTicWithStopOnErrorStopsAtTheFailingFile) {
    std::string registration = test::ReadBytes(test::TestData("tab/sheet_4pt.tab"));
    source.Write("a.tab", registration);
    source.Write("b.TAB", registration);
    source.Write("c.tab", "!table\r\n(1,2) (x,4) Label \"1\"\r\n");
    source.Write("d.tab", registration);
    job.DstExt = "tic";
    options.StopOnError = true;
    options.Jobs = 4;  // the first failure in order, whatever the workers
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

// Failing files first and last in the order, with one worker and several:
// every good file converts, each failure is told once, the summary lists
// them sorted, and the bar ends at 100.
class BatchKeepsGoing : public Batch, public ::testing::WithParamInterface<int> {};

TEST_P(BatchKeepsGoing, PastFailuresAtBothEnds) {
    std::string registration = test::ReadBytes(test::TestData("tab/sheet_4pt.tab"));
    source.Write("a_bad.tab", "!table\r\n(1,2) (x,4) Label \"1\"\r\n");
    for (const char* name : {"m1.tab", "m2.tab", "m3.tab", "m4.tab", "m5.tab"}) {
        source.Write(name, registration);
    }
    source.Write("z_cut.tab", registration.substr(0, 120));
    job.DstExt = "tic";
    options.Jobs = GetParam();
    std::set<std::string> told;
    job.BatchFailed = [&told](const ConversionError& error) { told.insert(error.File()); };
    std::vector<std::int64_t> done;
    job.PrgBatch.shown = [&done](float, std::int64_t step, std::int64_t, const std::string&) {
        done.push_back(step);
    };
    std::optional<BatchSummary> summary = RunPair(*FindPair("TAB", "tic"), job, [&] {
        ConversionOptions batch = options;
        batch.Batch = true;
        return batch;
    }());
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->converted, 5);
    std::vector<std::string> failed = {source.File("a_bad.tab"), source.File("z_cut.tab")};
    EXPECT_EQ(summary->failed, failed);
    EXPECT_EQ(told, std::set<std::string>(failed.begin(), failed.end()));
    for (const char* name : {"m1.tic", "m2.tic", "m3.tic", "m4.tic", "m5.tic"}) {
        EXPECT_EQ(test::ReadBytes(destination.File(name)),
                  test::ReadBytes(destination.File("m1.tic")));
    }
    EXPECT_EQ(done, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(job.PrgBatch.value, 100);  // 7 steps of 100 / 7 - 0.1 would end at 99.3
    // The workers' scratch files are gone with them.
    for (int i = 1; i <= GetParam(); ++i) {
        EXPECT_FALSE(fs::exists(job.TempFilePath + "." + std::to_string(i)));
    }
}

INSTANTIATE_TEST_SUITE_P(Workers, BatchKeepsGoing, ::testing::Values(1, 3));

// A one-worker batch writes the scratch file once, at its end: it holds
// what the last file's own run leaves there, that file failing or not.
TEST_F(Batch, TheScratchIsLeftAsTheLastFilesRunLeavesIt) {
    std::string registration = test::ReadBytes(test::TestData("tab/sheet_4pt.tab"));
    std::string other = test::ReadBytes(test::TestData("tab/gdal_nwt_grc.tab"));
    std::string failing = "!table\r\n(1,2) (3,4) Label \"1\"\r\n(1,2) (x,4) Label \"2\"\r\n";
    job.DstExt = "tic";
    options.Batch = true;
    for (const std::string& last : {other, failing}) {
        source.Write("a.tab", registration);
        source.Write("b.tab", last);
        fs::remove(job.TempFilePath);
        RunPair(*FindPair("TAB", "tic"), job, options);
        std::string leftByBatch = test::ReadBytes(job.TempFilePath);

        ConversionJob single;
        single.SrcPath = source.File("b.tab");
        single.DstPath = destination.File("single.tic");
        single.TempFilePath = destination.File("single.temp");
        try {
            RunPair(*FindPair("TAB", "tic"), single, {});
        } catch (const ConversionError&) {
        }
        EXPECT_EQ(leftByBatch, test::ReadBytes(single.TempFilePath));
        EXPECT_NE(leftByBatch, "");
    }
}

// Two levels of sub-folders, a link back up, a link to a file, a file of
// another type, and the destination folder inside the tree.
TEST_F(Batch, RecursiveWalksByRelativePathWithoutLinksOrItsOwnOutputs) {
    fs::create_directories(source.Path() / "s1" / "s2");
    Touch({"top.tic", "r.tic", "s1/mid.tic", "s1/s2/deep.tic", "s1/notes.txt", "s1.tic"});
    fs::create_directory_symlink("../..", source.Path() / "s1" / "s2" / "loop");
    fs::create_symlink("../top.tic", source.Path() / "s1" / "linked.tic");
    job.DstDir = job.SrcDir + "out/";
    job.DstExt = "tic";
    options.Recursive = true;
    // Writes each output, so a walk into out/ would find TIC files there.
    auto writeOutput = [](ConversionJob& j, const ConversionOptions& o) {
        RecordVisit(j, o);
        test::WriteBytes(j.DstPath, "");
    };
    BatchSummary summary =
        RunBatch(job, options, "TIC", writeOutput, {.progress = ProgressRule::Whole});
    std::vector<std::string> sources, outputs;
    for (const Visit& v : visits) {
        sources.push_back(v.srcPath.substr(job.SrcDir.size()));
        outputs.push_back(v.dstPath.substr(job.DstDir.size()));
    }
    std::vector<std::string> want = {"r.tic",      "s1.tic",         "s1/linked.tic",
                                     "s1/mid.tic", "s1/s2/deep.tic", "top.tic"};
    EXPECT_EQ(sources, want);
    EXPECT_EQ(outputs, want);
    EXPECT_EQ(summary.converted, 6);
    EXPECT_TRUE(summary.skipped.empty());  // out/ was made by the batch: nothing of it left out
    EXPECT_TRUE(fs::exists(job.DstDir + "s1/s2/deep.tic"));
    EXPECT_EQ(job.DstDir, job.SrcDir + "out/");  // the front end's folder kept
}

// A destination folder in the source tree that holds sources of its own is
// not walked, and the summary says so.
TEST_F(Batch, SaysWhichFolderOfTheTreeItLeftOut) {
    fs::create_directories(source.Path() / "out");
    Touch({"a.tic", "out/old.tic"});
    job.DstDir = job.SrcDir + "out/";
    job.DstExt = "rsf";
    options.Recursive = true;
    BatchSummary summary =
        RunBatch(job, options, "TIC", RecordVisit, {.progress = ProgressRule::Whole});
    EXPECT_EQ(summary.converted, 1);
    EXPECT_EQ(summary.skipped, std::vector<std::string>{"out/"});
    EXPECT_NE(BatchSummaryText(summary).find("not walked: out/, the destination folder"),
              std::string::npos)
        << BatchSummaryText(summary);
}

TEST_F(Batch, CancelStopsBeforeTheNextFileAndSaysHowManyAreLeft) {
    Touch({"a.tic", "b.tic", "c.tic", "d.tic"});
    job.DstExt = "tic";
    job.BatchCancelled = [] {
        std::lock_guard lock(visitsMutex);
        return visits.size() >= 2;
    };
    BatchSummary summary =
        RunBatch(job, options, "TIC", RecordVisit, {.progress = ProgressRule::Whole});
    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(summary.converted, 2);
    EXPECT_EQ(summary.notRun, 2);
    EXPECT_EQ(visits.size(), 2u);
}

TEST_F(Batch, WorkersHaveScratchFilesOfTheirOwn) {
    Touch({"a.tic", "b.tic", "c.tic", "d.tic", "e.tic", "f.tic"});
    job.DstExt = "tic";
    options.Jobs = 3;
    RunBatch(job, options, "TIC",
             [](ConversionJob& j, const ConversionOptions&) {
                 // A scratch file shared by two workers would hold the other's source.
                 test::WriteBytes(j.TempFilePath, j.SrcPath);
                 std::this_thread::sleep_for(std::chrono::milliseconds(5));
                 EXPECT_EQ(test::ReadBytes(j.TempFilePath), j.SrcPath);
                 std::lock_guard lock(visitsMutex);
                 visits.push_back({j.SrcPath, j.DstPath, "", j.TempFilePath});
             },
             {.progress = ProgressRule::Whole});
    EXPECT_EQ(visits.size(), 6u);
    for (const Visit& v : visits) {
        EXPECT_TRUE(v.dstBase == job.TempFilePath + ".1" || v.dstBase == job.TempFilePath + ".2" ||
                    v.dstBase == job.TempFilePath + ".3")
            << v.dstBase;
        EXPECT_FALSE(fs::exists(v.dstBase));
    }
}

TEST_F(Batch, AWorkerScratchFileThatExistsIsNotTaken) {
    Touch({"a.tic", "b.tic"});
    job.DstExt = "tic";
    options.Jobs = 2;
    test::WriteBytes(job.TempFilePath + ".2", "someone's");
    EXPECT_THROW(RunBatch(job, options, "TIC", RecordVisit, {.progress = ProgressRule::Whole}),
                 ConversionError);
    EXPECT_EQ(test::ReadBytes(job.TempFilePath + ".2"), "someone's");
    EXPECT_TRUE(visits.empty());
}

// a.TAB and a.tab give one output a.tic; a.Xtab sorts between them and
// is no twin. The first in order converts, the second is refused by name.
TEST_F(Batch, CaseTwinsApartInTheOrderAreStillFound) {
    Touch({"a.TAB", "a.Xtab", "a.tab", "b.tab"});
    job.DstExt = "tic";
    std::vector<std::string> told;
    job.BatchFailed = [&told](const ConversionError& error) { told.push_back(error.what()); };
    BatchSummary summary =
        RunBatch(job, options, "TAB", RecordVisit, {.progress = ProgressRule::Whole});
    EXPECT_EQ(summary.converted, 3);
    EXPECT_EQ(summary.failed, std::vector<std::string>{source.File("a.tab")});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("the output of a.TAB"), std::string::npos) << told[0];
    ASSERT_EQ(visits.size(), 3u);
    EXPECT_EQ(visits[1].dstPath, destination.File("a.Xtic"));
}

struct WorkersCase {
    BatchRule rule;
    bool stopOnError;
    int jobs;
    std::int64_t files;
    std::size_t expected;
};

class Workers : public ::testing::TestWithParam<WorkersCase> {};

TEST_P(Workers, ByRuleOptionsAndFiles) {
    const WorkersCase& c = GetParam();
    ConversionOptions options;
    options.StopOnError = c.stopOnError;
    options.Jobs = c.jobs;
    EXPECT_EQ(BatchWorkers(options, c.rule, c.files), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Batches, Workers,
    ::testing::Values(
        WorkersCase{{}, false, 4, 100, 4}, WorkersCase{{}, false, 4, 2, 2},
        WorkersCase{{}, false, 4, 0, 1},
        // Each LND scene may take the picture size of the one before.
        WorkersCase{*FindPair("LND", "rsf")->batch, false, 4, 100, 1},
        WorkersCase{{}, true, 4, 100, 1},
        WorkersCase{
            {}, false, 0, 100, std::max<std::size_t>(1, std::thread::hardware_concurrency())}));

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
