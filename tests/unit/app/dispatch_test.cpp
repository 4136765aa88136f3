/*
 * Checks how a source type and a destination extension pick a conversion, and what dispatching
 * that pair then reports. The first suite asks only the table lookup; the fixture tests fill a job
 * and its options and pass both to DispatchConversion. Calls within one test share that job, so
 * whatever an earlier step set is still in force for the next.
 */
#include "app/dispatch.hpp"

#include <gtest/gtest.h>

#include "app/selection.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

struct RowCase {
    const char* srcType;
    const char* dstExt;
    const char* batchOff;  // the conversion the table names, or "" for none
};

class DispatchRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(DispatchRows, FirstMatchingRowWithItsCaseRule) {
    const RowCase& c = GetParam();
    const PairRow* row = FindPair(c.srcType, c.dstExt);
    // A missing row reads as an empty string, so pairs without a conversion go through the same
    // comparison. The std::string makes it compare text; two plain char pointers would be compared
    // by address.
    EXPECT_EQ(row == nullptr ? "" : row->name, std::string(c.batchOff))
        << c.srcType << " -> " << c.dstExt;
}

// Neighbouring cases differ mainly in letter case: rsf with tfw finds ConvertRsfToWorld, rsf with
// TFW finds nothing, while the source matches as rsf or RSF.
INSTANTIATE_TEST_SUITE_P(
    Table, DispatchRows,
    ::testing::Values(
        RowCase{"tic", "rsf", "ConvertTicToRsf"},
        RowCase{"TIC", "RSF", "ConvertTicToRsf"},  // only row 1 ignores case
        RowCase{"tic", "Rsf", "ConvertTicToRsf"}, RowCase{"rsf", "tic", "ConvertRsfToTic"},
        RowCase{"rsf", "TIC", ""}, RowCase{"RSF", "poly", "ConvertRsfToPoly"},
        RowCase{"rsf", "tfw", "ConvertRsfToWorld"}, RowCase{"RSF", "bpw", "ConvertRsfToWorld"},
        RowCase{"rsf", "TFW", ""}, RowCase{"tic", "tic", "ConvertTicToTic"},
        RowCase{"tic", "TIC", ""}, RowCase{"lnd", "anything", "ConvertLndToRsf"},
        RowCase{"ggt", "tic", "ConvertGgtToTic"}, RowCase{"ggt", "rsf", "ConvertGgtToRsf"},
        RowCase{"ggt", "poly", "ConvertGgtToPoly"}, RowCase{"tab", "bpw", "ConvertTabToWorld"},
        RowCase{"tab", "tfw", "ConvertTabToWorld"}, RowCase{"tab", "TFW", ""},
        RowCase{"tab", "rsf", "ConvertTabToRsf"}, RowCase{"tab", "tic", "ConvertTabToTic"},
        RowCase{"met", "rsf", "ConvertMetToRsf"}, RowCase{"met", "poly", "ConvertMetToPoly"},
        RowCase{"met", "tic", ""}, RowCase{"l1g", "HDR", "ConvertL1gToBqw"},
        RowCase{"GLCF", "x", "ConvertGlcfToBqw"}, RowCase{"LCF", "hdr", ""}));

class Dispatcher : public ::testing::Test {
  protected:
    ConversionJob job;
    ConversionOptions options;
};

TEST_F(Dispatcher, NoDestinationSinceTheSourceChoice) {
    EXPECT_EQ(DispatchConversion(job, options).outcome, DispatchOutcome::NoDestination);
    DeriveSourceFields(job, "/d/a.tic", "a.tic");
    EXPECT_EQ(DispatchConversion(job, options).outcome, DispatchOutcome::NoDestination);
}

TEST_F(Dispatcher, PixelSizeCheckForMapInfoWorldFilesOnly) {
    // "35abc" is refused for its tail, "-5" and "0.0" for not being above zero. The same unusable
    // "PixSize" is let through for rsf and TIC.
    struct {
        const char* pixelSize;
        const char* dstExt;
        bool refused;
    } cases[] = {{"PixSize", "tfw", true},  {"0", "bpw", true},        {"0.0", "tfw", true},
                 {"35abc", "tfw", true},    {"-5", "tfw", true},       {"35", "TFW", false},
                 {"PixSize", "rsf", false}, {"PixSize", "TIC", false}, {"abc", "xyz", false}};
    test::TempDir dir;
    job.SrcType = "TAB";
    job.SrcPath = test::TestData("tab/sheet_4pt.tab");
    job.TempFilePath = dir.File("ketrova.temp");
    for (const auto& c : cases) {
        options.PixelSizeText = c.pixelSize;
        job.DstExt = c.dstExt;
        job.DstPath = dir.File(std::string("out.") + c.dstExt);
        DispatchOutcome outcome = DispatchConversion(job, options).outcome;
        // Only the refusal is compared: a case that passes the check may go on to convert or find
        // no row, and its files land in the temporary folder.
        EXPECT_EQ(outcome == DispatchOutcome::WrongPixelSize, c.refused)
            << c.pixelSize << " " << c.dstExt;
    }
}

TEST_F(Dispatcher, UntakenPairRunsNothing) {
    // rsf to TIC misses on the case of the extension, whereas met to tic has no row in any case.
    job.SrcType = "rsf";
    job.DstExt = "TIC";
    EXPECT_EQ(DispatchConversion(job, options).outcome, DispatchOutcome::NoConversion);
    job.SrcType = "met";
    job.DstExt = "tic";
    EXPECT_EQ(DispatchConversion(job, options).outcome, DispatchOutcome::NoConversion);
}

TEST_F(Dispatcher, RunsTheRowsConversionWhateverTheBatchSwitch) {
    test::TempDir dir;
    job.SrcType = "tic";
    job.DstExt = "RSF";
    job.SrcPath = dir.Write("a.tic", "1 -2 3 4\r\n");
    job.DstPath = dir.File("a.rsf");
    for (bool batch : {false, true}) {
        options.Batch = batch;
        DispatchResult result = DispatchConversion(job, options);
        EXPECT_EQ(result.outcome, DispatchOutcome::Ran);
        // Each coordinate pair comes out swapped and the minus sign is gone: 1 -2 becomes 2 1, and
        // 3 4 becomes 4 3. Both passes write the same path, so a second run that appended would
        // fail here.
        EXPECT_EQ(test::ReadBytes(job.DstPath), test::CrLf({"2 1", "\"1\" 2 1 0.00 4 3 0.00 1"}));
    }
}

}  // namespace
}  // namespace ketrova
