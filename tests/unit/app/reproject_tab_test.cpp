#include "app/reproject_tab.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app/install_layout.hpp"
#include "reproject/geocalc.hpp"
#include "reproject/presets.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

using test::TempDir;
using test::TestData;

class ReprojectTab : public ::testing::Test {
  protected:
    void TearDown() override {
        if (job_.GeoCalcDb != 0) {
            GeoCalc_ObjectRelease(job_.GeoCalcDb);
        }
    }

    bool Connected() {
        GeoCalcHandle group = GeoCalc_CoordSysGroupRead(job_.GeoCalcDb, "GK-PULKOVO", 1);
        GeoCalc_ObjectRelease(group);
        return group != 0;
    }

    ConversionJob job_;
    ReprojectTabState tab_;
    TempDir dir_;
};

TEST_F(ReprojectTab, OnOffOnKeepsEachPresetOnceWithTheFirstZoneShownAndAlbSybSelected) {
    EXPECT_FALSE(tab_.frameEnabled);
    EXPECT_EQ(tab_.pathText, "Path to geocalc.dat");
    for (bool ticked : {true, false, true}) {
        ReprojectClicked(tab_, ticked);
        EXPECT_EQ(tab_.frameEnabled, ticked);
        ASSERT_EQ(tab_.inputEntries.size(), kInputSystems.size());
        for (std::size_t i = 0; i < kInputSystems.size(); ++i) {
            EXPECT_EQ(tab_.inputEntries[i], kInputSystems[i]);
        }
        ASSERT_EQ(tab_.outputEntries.size(), 3u);
        EXPECT_EQ(tab_.outputEntries[0], "Alb-West");
        EXPECT_EQ(tab_.outputEntries[1], "Alb-Syb");
        EXPECT_EQ(tab_.outputEntries[2], "Alb-East");

        ConversionOptions options;
        TakeReprojectOptions(tab_, options);
        EXPECT_EQ(options.InputSystem, "GK Zone 06");
        EXPECT_EQ(options.OutputSystem, "Alb-Syb");
    }
}

// A source that states its system: the list opens with it, and a run then
// reads the source in it; another entry is a system named.
TEST_F(ReprojectTab, TheSourcesOwnSystemHeadsTheInputListAndIsNoNamedSystem) {
    SourceCrsChosen(tab_, "OSGB 1936 / British National Grid");
    ReprojectClicked(tab_, true);
    ASSERT_EQ(tab_.inputEntries.size(), kInputSystems.size() + 1);
    EXPECT_EQ(tab_.inputEntries[0], "The source's own: OSGB 1936 / British National Grid");
    ConversionOptions options;
    TakeReprojectOptions(tab_, options);
    EXPECT_FALSE(options.InputSystemGiven);

    tab_.inputIndex = 1;
    TakeReprojectOptions(tab_, options);
    EXPECT_TRUE(options.InputSystemGiven);
    EXPECT_EQ(options.InputSystem, "GK Zone 06");

    // The next source states none: the entry goes, the first zone is shown.
    SourceCrsChosen(tab_, "");
    EXPECT_EQ(tab_.inputEntries.size(), kInputSystems.size());
    EXPECT_EQ(tab_.inputIndex, 0);
    TakeReprojectOptions(tab_, options);
    EXPECT_TRUE(options.InputSystemGiven);
    EXPECT_EQ(options.InputSystem, "GK Zone 06");
}

TEST_F(ReprojectTab, ANeverTickedTabGivesNoSystems) {
    ConversionOptions options;
    TakeReprojectOptions(tab_, options);
    EXPECT_EQ(options.InputSystem, "");
    EXPECT_EQ(options.OutputSystem, "");
}

TEST_F(ReprojectTab, AChosenDatabaseConnectsAndShowsItsPath) {
    std::string path = TestData("geocalc/small.dat");
    GeocalcConnectOutcome outcome = GeocalcBrowsed(job_, tab_, path, "/nowhere/geocalc.dat");
    EXPECT_TRUE(outcome.opened) << outcome.reason;
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(tab_.pathText, path);
    EXPECT_EQ(job_.GeoCalcDbPath, path);
    EXPECT_TRUE(Connected());

    // Each choice connects anew and lets the previous connection go.
    GeoCalcHandle first = job_.GeoCalcDb;
    GeocalcBrowsed(job_, tab_, path, "/nowhere/geocalc.dat");
    EXPECT_NE(job_.GeoCalcDb, first);
    EXPECT_EQ(GeoCalcLastError(first), "no such database connection");
    EXPECT_TRUE(Connected());
}

TEST_F(ReprojectTab, AFileThatDoesNotOpenShowsTheMessageAndTheErrorText) {
    std::string path = dir_.File("geocalc.dat");
    GeocalcConnectOutcome outcome = GeocalcBrowsed(job_, tab_, path, TestData("geocalc/small.dat"));
    EXPECT_FALSE(outcome.opened);
    EXPECT_EQ(outcome.message, "GeoCalc failed to open the Geodetic Database, check the path.");
    EXPECT_EQ(outcome.title, "Geodetic Database Connection");
    EXPECT_NE(outcome.reason.find(path), std::string::npos) << outcome.reason;
    EXPECT_EQ(tab_.pathText, "Error opening geocalc.dat");
    EXPECT_EQ(job_.GeoCalcDbPath, path);
    // The handle of the failed connection stays in the job.
    EXPECT_NE(job_.GeoCalcDb, 0);
    EXPECT_FALSE(Connected());

    dir_.Write("geocalc.dat", "GROUP \"G\"\nSYSTEM \"S\"\n");
    outcome = GeocalcBrowsed(job_, tab_, path, TestData("geocalc/small.dat"));
    EXPECT_FALSE(outcome.opened);
    EXPECT_NE(outcome.reason.find(path + ":2:"), std::string::npos) << outcome.reason;
}

TEST_F(ReprojectTab, ACancelledDialogWithoutAFileNameConnectsToTheDefault) {
    std::string fallback = TestData("geocalc/small.dat");
    GeocalcConnectOutcome outcome = GeocalcBrowsed(job_, tab_, std::nullopt, fallback);
    EXPECT_TRUE(outcome.opened) << outcome.reason;
    EXPECT_EQ(tab_.pathText, "");
    EXPECT_EQ(job_.GeoCalcDbPath, fallback);
    EXPECT_TRUE(Connected());
}

TEST_F(ReprojectTab, ACancelledDialogAfterAChoiceReconnectsToThatChoice) {
    // The dialog keeps its file name, as it did.
    std::string chosen = dir_.Write("geocalc.dat", test::ReadBytes(TestData("geocalc/small.dat")));
    GeocalcBrowsed(job_, tab_, chosen, "/nowhere/geocalc.dat");
    GeocalcConnectOutcome outcome =
        GeocalcBrowsed(job_, tab_, std::nullopt, "/nowhere/geocalc.dat");
    EXPECT_TRUE(outcome.opened);
    EXPECT_EQ(tab_.pathText, chosen);
    EXPECT_EQ(job_.GeoCalcDbPath, chosen);
}

TEST_F(ReprojectTab, TheDefaultDatabaseComesWithTheProgramAndOpens) {
    std::string fallback = DefaultGeoCalcDbPath();
    EXPECT_NE(fallback.find("geocalc.dat"), std::string::npos);
    GeocalcConnectOutcome outcome = GeocalcBrowsed(job_, tab_, std::nullopt, fallback);
    EXPECT_TRUE(outcome.opened) << outcome.reason;
    EXPECT_TRUE(Connected());
}

// The latest first, each once, no more than the lists remember; a preset
// is chosen but not remembered, as the list always holds it.
TEST_F(ReprojectTab, RecentSystemsAreTheLatestEachOnce) {
    ReprojectClicked(tab_, true);
    for (int code = 32630; code <= 32640; ++code) {
        EXPECT_EQ(SystemChosen(tab_, true, "EPSG:" + std::to_string(code)), "");
    }
    EXPECT_EQ(SystemChosen(tab_, true, "EPSG:32635"), "");
    EXPECT_EQ(SystemChosen(tab_, true, "Alb-West"), "");
    ASSERT_EQ(tab_.recentOutputs.size(), kRecentSystems);
    EXPECT_EQ(tab_.recentOutputs[0], "EPSG:32635");
    EXPECT_EQ(tab_.recentOutputs[1], "EPSG:32640");
    EXPECT_EQ(tab_.outputEntries.size(), 3 + kRecentSystems);
    EXPECT_EQ(tab_.outputIndex, 0);  // Alb-West
    EXPECT_TRUE(tab_.recentInputs.empty());

    std::string stored = JoinRecentSystems(tab_.recentOutputs);
    EXPECT_EQ(SplitRecentSystems(stored), tab_.recentOutputs);
    EXPECT_EQ(SplitRecentSystems("a\n\nb\n"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(SplitRecentSystems("").empty());

    std::string problem = SystemChosen(tab_, false, "Nowhere Zone 99");
    EXPECT_NE(problem.find("'Nowhere Zone 99'"), std::string::npos) << problem;
    EXPECT_EQ(tab_.inputIndex, 0);
    EXPECT_TRUE(tab_.recentInputs.empty());
}

}  // namespace
}  // namespace ketrova
