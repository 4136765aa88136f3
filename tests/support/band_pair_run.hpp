#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "core/conversion.hpp"
#include "support/test_support.hpp"

namespace ketrova::test {

// A metadata conversion that writes its band files into a destination
// folder of its own, with the scratch file kept apart.
class BandPairRun : public ::testing::Test {
  protected:
    void Run(Conversion convert, const std::string& source, std::string_view title) {
        std::filesystem::create_directory(out_.Path());
        job_.SrcPath = source;
        job_.SrcTitle = title;
        job_.DstDir = out_.Path().string() + "/";
        job_.DstPath = job_.DstDir + "chosen.hdr";
        job_.TempFilePath = work_.File("ketrova.temp");
        convert(job_, {});
    }
    // The names of every file the run wrote.
    std::set<std::string> Written() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(out_.Path())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    TempDir work_;
    TempDir out_;
    ConversionJob job_;
};

}  // namespace ketrova::test
