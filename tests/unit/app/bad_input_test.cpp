// Every source type against the inputs that old and damaged files bring:
// each run ends with its output or with a ConversionError that names a
// file, and the source is never changed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "app/dispatch.hpp"
#include "app/geodb_connection.hpp"
#include "app/selection.hpp"
#include "core/conversion_error.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

namespace fs = std::filesystem;

struct SourceKind {
    const char* name;
    const char* fixture;      // a good file of the kind, under tests/data
    const char* sourceTitle;  // what the source file is called
    const char* destination;  // the destination's title
    // A reprojection's systems; none: the options' defaults.
    const char* inputSystem = nullptr;
    const char* outputSystem = nullptr;
};

const SourceKind kKinds[] = {
    {"TicToRsf", "tic_rsf/three.tic", "in.tic", "out.rsf"},
    {"TicToTic", "tic_rsf/zone06.tic", "in.tic", "out.tic"},
    {"RsfToTic", "tic_rsf/three.rsf", "in.rsf", "out.tic"},
    {"RsfToPoly", "tic_rsf/three.rsf", "in.rsf", "out.poly"},
    {"RsfToRsf", "reproject/gk12.rsf", "in.rsf", "out.rsf", "EPSG:28412", "EPSG:32637"},
    {"TabToTab", "reproject/london.tab", "in.tab", "out.tab", "EPSG:32631", "EPSG:27700"},
    {"TicToTicByCodes", "reproject/gk12.tic", "in.tic", "out.tic", "EPSG:28412", "EPSG:32637"},
    {"TabToWorld", "tab/sheet_4pt.tab", "in.tab", "out.tfw"},
    {"TabToRsf", "tab/sheet_4pt.tab", "in.tab", "out.rsf"},
    {"TabToTic", "tab/sheet_4pt.tab", "in.tab", "out.tic"},
    {"LndToRsf", "lnd/plain.lnd", "in.lnd", "out.rsf"},
    {"GgtToTic", "ggt/grid15.ggt", "in.ggt", "out.tic"},
    {"GgtToRsf", "ggt/grid15.ggt", "in.ggt", "out.rsf"},
    {"GgtToPoly", "ggt/grid15.ggt", "in.ggt", "out.poly"},
    {"MetToRsf", "met/aster_scene.met", "in.met", "out.rsf"},
    {"MetToPoly", "met/aster_scene.met", "in.met", "out.poly"},
    {"L1gToBqw", "l1g/L71090081_08120090415_MTL.L1G", "L71090081_08120090415_MTL.L1G", "out.hdr"},
    {"GlcfToBqw", "glcf/000000ABCDEFGHIJKLMNOPQRSTU.glcf", "000000ABCDEFGHIJKLMNOPQRSTU.glcf",
     "out.hdr"},
};

using Outputs = std::map<std::string, std::string>;

class BadInput : public ::testing::TestWithParam<SourceKind> {
  protected:
    void SetUp() override {
        fs::create_directory(dir.Path() / "out");
        good = test::ReadBytes(test::TestData(GetParam().fixture));
    }

    // Converts `bytes` as the kind's source; false when it stopped at a
    // ConversionError, which must name a file.
    bool Run(const std::string& bytes, const std::string& destinationFolder = "") {
        const SourceKind& kind = GetParam();
        std::string source = dir.Write(kind.sourceTitle, bytes);
        std::string outFolder = destinationFolder.empty() ? dir.File("out") : destinationFolder;
        for (const auto& entry : fs::directory_iterator(dir.Path() / "out")) {
            fs::remove_all(entry.path());
        }
        ConversionJob job;
        ConversionOptions options;
        options.PixelSizeText = "35";
        options.GridSizeText = "2";
        DeriveSourceFields(job, source, kind.sourceTitle);
        DeriveDestinationFields(job, outFolder + "/" + kind.destination, kind.destination);
        job.TempFilePath = dir.File("ketrova.temp");
        job.GeoCalcDbPath = test::TestData("../../data/geocalc.dat");
        if (kind.inputSystem != nullptr) {
            options.InputSystem = kind.inputSystem;
            options.OutputSystem = kind.outputSystem;
        }
        bool ran = true;
        try {
            if (std::string_view(kind.name) == "TicToTic" || kind.inputSystem != nullptr) {
                EXPECT_EQ(ConnectGeoCalcDatabase(job), "");
            }
            EXPECT_EQ(DispatchConversion(job, options).outcome, DispatchOutcome::Ran);
        } catch (const ConversionError& error) {
            EXPECT_FALSE(error.File().empty()) << error.what();
            ran = false;
        }
        EXPECT_EQ(test::ReadBytes(source), bytes) << "the source was changed";
        return ran;
    }

    Outputs Written() const {
        Outputs outputs;
        for (const auto& entry : fs::directory_iterator(dir.Path() / "out")) {
            outputs[entry.path().filename().string()] = test::ReadBytes(entry.path().string());
        }
        return outputs;
    }

    test::TempDir dir;
    std::string good;
};

TEST_P(BadInput, GoodFixtureConverts) {
    EXPECT_TRUE(Run(good));
    EXPECT_FALSE(Written().empty());
}

TEST_P(BadInput, DamagedFilesEndWithOutputOrAnError) {
    std::string random(4096, '\0');
    std::uint64_t state = 0x1234567887654321ull;
    for (char& c : random) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        c = static_cast<char>(state >> 56);
    }
    for (const std::string& bytes :
         {std::string(), std::string("1"), std::string("\""), random, std::string(1024, '\0'),
          std::string(10 * 1024 * 1024, '7'), good + std::string(3, '\0') + good}) {
        Run(bytes);
    }
}

TEST_P(BadInput, LineEndsOfEveryKindGiveTheSameOutput) {
    ASSERT_TRUE(Run(good));
    Outputs expected = Written();
    std::string unix = good;
    std::erase(unix, '\r');
    std::string mac = unix;
    std::replace(mac.begin(), mac.end(), '\n', '\r');
    for (const std::string& bytes : {unix, mac}) {
        ASSERT_TRUE(Run(bytes));
        EXPECT_EQ(Written(), expected);
    }
}

TEST_P(BadInput, EveryTruncationEndsCleanly) {
    for (std::size_t size = 0; size < good.size(); ++size) {
        Run(good.substr(0, size));
    }
}

TEST_P(BadInput, MissingSourceAndFolderAsSourceWriteNothing) {
    const SourceKind& kind = GetParam();
    for (bool folder : {false, true}) {
        if (folder) {
            fs::create_directory(dir.Path() / "folder");
        }
        std::string source = dir.File(folder ? "folder" : "missing");
        source += std::string("/") + kind.sourceTitle;
        if (folder) {
            fs::create_directory(source);
        }
        ConversionJob job;
        ConversionOptions options;
        options.PixelSizeText = "35";
        options.GridSizeText = "2";
        DeriveSourceFields(job, source, kind.sourceTitle);
        DeriveDestinationFields(job, dir.File("out/") + kind.destination, kind.destination);
        job.TempFilePath = dir.File("ketrova.temp");
        EXPECT_THROW(DispatchConversion(job, options), ConversionError) << source;
        EXPECT_TRUE(fs::is_empty(dir.Path() / "out"));
    }
}

TEST_P(BadInput, DestinationThatCannotBeWritten) {
    // A folder that does not exist, and one that cannot be written (as root
    // every folder can, so a folder of /proc stands in for it).
    std::string readOnly = dir.File("read-only");
    fs::create_directory(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() == 0) {
        readOnly = "/proc/self";
    }
    // The conversions that write into a folder (scenes, band files) make
    // a missing one; those that write one file do not.
    const std::string_view name = GetParam().name;
    const bool writesIntoAFolder = name == "LndToRsf" || name == "L1gToBqw" || name == "GlcfToBqw";
    for (const std::string& folder : {dir.File("no/such/folder"), readOnly}) {
        if (name != "TicToTic") {
            EXPECT_EQ(Run(good, folder), writesIntoAFolder && folder != readOnly) << folder;
        }
    }
    EXPECT_EQ(fs::exists(dir.File("no")), writesIntoAFolder);
    fs::permissions(dir.File("read-only"), fs::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(EverySourceType, BadInput, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ketrova
