/*
 * Checks that ClaimedScratch creates its scratch file only where nothing stands yet, and at its
 * end removes that file only if it is still the same one and still empty. The first suite prepares
 * an obstacle, tries the claim, and compares the path before and after. The last suite lets a
 * claim succeed, changes the file while the claim is alive, and looks at what is left once it has
 * gone.
 */
#include "app/scratch_path.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "core/conversion_error.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

using test::ReadBytes;
using test::TempDir;
namespace fs = std::filesystem;

// What stands at the named path before the claim; each must be refused and
// left exactly as it was.
struct TakenCase {
    const char* what;
    // Puts the obstacle in place before the claim is tried; it receives the folder and the full
    // path to occupy.
    std::function<void(const TempDir&, const std::string&)> make;
    const char* reason;
};

class ClaimedScratchRefuses : public testing::TestWithParam<TakenCase> {};

TEST_P(ClaimedScratchRefuses, WhatExistsAndLeavesItAlone) {
    TempDir dir;
    std::string path = dir.File("scratch.temp");
    GetParam().make(dir, path);
    // Describes the path without following links: a file by its bytes, a link by its target, and
    // anything else by its type alone. Calling it twice and comparing shows whether the refused
    // claim changed anything.
    auto Standing = [&path] {
        auto type = fs::symlink_status(path).type();
        std::string what = type == fs::file_type::regular ? "file " + ReadBytes(path)
                           : type == fs::file_type::symlink
                               ? "link " + fs::read_symlink(path).string()
                               : "other";
        return std::pair(type, what);
    };
    auto before = Standing();
    try {
        ClaimedScratch claim(path);
        // Reached only when the constructor did not throw. The try block is used instead of
        // EXPECT_THROW because the file and description of the error are checked as well.
        ADD_FAILURE() << GetParam().what << " was taken as the scratch file";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.File(), path);
        EXPECT_NE(error.Description().find(GetParam().reason), std::string::npos)
            << error.Description();
    }
    EXPECT_EQ(Standing(), before) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ClaimedScratchRefuses,
    testing::Values(
        TakenCase{
            "a file",
            [](const TempDir& dir, const std::string&) { dir.Write("scratch.temp", "my notes\n"); },
            "must not exist yet"},
        TakenCase{"an empty file",
                  [](const TempDir& dir, const std::string&) { dir.Write("scratch.temp", ""); },
                  "must not exist yet"},
        TakenCase{"a link to a file",
                  [](const TempDir& dir, const std::string& path) {
                      dir.Write("target.txt", "a target\n");
                      fs::create_symlink(dir.File("target.txt"), path);
                  },
                  "must not exist yet"},
        TakenCase{"a dangling link",
                  [](const TempDir&, const std::string& path) {
                      // The target does not exist, so a check that follows links would report the
                      // path as free. The claim has to look at the link itself.
                      fs::create_symlink("/nonexistent/ketrova-target", path);
                  },
                  "must not exist yet"},
        TakenCase{"a folder",
                  [](const TempDir&, const std::string& path) { fs::create_directory(path); },
                  "must not exist yet"}));

TEST(ClaimedScratch, InAMissingFolderSaysWhy) {
    TempDir dir;
    // Two folder levels are missing. The claim must report the system's error and not create them,
    // which the check for "no" below confirms.
    std::string path = dir.File("no/such/scratch.temp");
    try {
        ClaimedScratch claim(path);
        ADD_FAILURE();
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.Description(), "cannot create the scratch file: No such file or directory");
    }
    EXPECT_FALSE(fs::exists(dir.File("no")));
}

// The claim removes only its own empty file: one the run wrote into, or one
// put in its place, stays.
struct EndCase {
    const char* what;
    // Runs while the claim is alive and stands for what a conversion, or another program, does to
    // the file meanwhile.
    std::function<void(const std::string&)> during;
    bool remains;
};

class ClaimedScratchEnds : public testing::TestWithParam<EndCase> {};

TEST_P(ClaimedScratchEnds, RemovingOnlyItsOwnEmptyFile) {
    TempDir dir;
    std::string path = dir.File("scratch.temp");
    {
        // The inner block sets the end of the claim: its destructor runs at the closing brace,
        // before the path is examined again.
        ClaimedScratch claim(path);
        ASSERT_TRUE(fs::is_regular_file(path));
        EXPECT_EQ(fs::file_size(path), 0u);
        GetParam().during(path);
    }
    // symlink_status looks at the link and not its target, so a link left at the path counts as
    // remaining.
    EXPECT_EQ(fs::exists(fs::symlink_status(path)), GetParam().remains) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ClaimedScratchEnds,
    testing::Values(EndCase{"left empty", [](const std::string&) {}, false},
                    EndCase{"written",
                            [](const std::string& p) { test::WriteBytes(p, "copy\r\n"); }, true},
                    EndCase{"replaced by another empty file",
                            [](const std::string& p) {
                                // Made before the old one goes, so it cannot
                                // reuse its inode number.
                                std::string other = p + ".other";
                                test::WriteBytes(other, "");
                                // The rename puts the new file over the old one in a single step.
                                // Both are empty, so size cannot tell them apart; only the file's
                                // identity can.
                                fs::rename(other, p);
                            },
                            true},
                    EndCase{"replaced by a link",
                            [](const std::string& p) {
                                // The name must be free first, because create_symlink fails on a
                                // path that exists.
                                fs::remove(p);
                                fs::create_symlink("/dev/null", p);
                            },
                            true}));

}  // namespace
}  // namespace ketrova
