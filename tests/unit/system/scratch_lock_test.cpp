/*
 * Takes a ScratchLock beside a scratch path and checks both outcomes. In the refusals a table
 * entry first puts an obstacle in the way, then the constructor must throw a ConversionError that
 * names the lock file and the system's reason. In the good case the lock is taken, released by its
 * destructor and taken again, while the lock file itself stays on disk.
 */
#include "system/scratch_lock.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/conversion_error.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

// No lock, no run: a lock file that cannot be made is an error naming it,
// and nothing is left in its place.
struct LockCase {
    // Goes into the failure message, not the test's name, so it may hold blanks.
    const char* what;
    // A function and not a plain path, because the temporary folder exists only once the test body
    // runs.
    std::function<std::string(const TempDir&)> scratch;  // makes the obstacle, gives the path
    const char* reason;
};

class ScratchLockRefuses : public testing::TestWithParam<LockCase> {};

TEST_P(ScratchLockRefuses, WhenTheLockCannotBeTaken) {
    TempDir dir;
    std::string scratch = GetParam().scratch(dir);
    try {
        ScratchLock lock(scratch);
        ADD_FAILURE() << GetParam().what << ": the run went on";
    } catch (const ConversionError& error) {
        // The lock's path is the scratch path with .lock added, so ketrova.temp is guarded by
        // ketrova.temp.lock.
        EXPECT_EQ(error.File(), scratch + ".lock");
        EXPECT_EQ(error.Description(),
                  std::string("cannot create the scratch lock: ") + GetParam().reason);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, ScratchLockRefuses,
    testing::Values(LockCase{"a missing folder",
                             [](const TempDir& dir) { return dir.File("gone/ketrova.temp"); },
                             "No such file or directory"},
                    LockCase{"a folder named as the lock",
                             [](const TempDir& dir) {
                                 fs::create_directory(dir.File("ketrova.temp.lock"));
                                 return dir.File("ketrova.temp");
                             },
                             "Is a directory"},
                    LockCase{"a link named as the lock",
                             [](const TempDir& dir) {
                                 // The link's target exists and could be opened, so the refusal
                                 // comes from the link itself and not from a dangling target.
                                 dir.Write("elsewhere", "");
                                 fs::create_symlink(dir.File("elsewhere"),
                                                    dir.File("ketrova.temp.lock"));
                                 return dir.File("ketrova.temp");
                             },
                             "Too many levels of symbolic links"},
                    LockCase{"a file under a file",
                             [](const TempDir& dir) {
                                 dir.Write("plain", "");
                                 // The parent in this path is a regular file, which the system
                                 // reports differently from a parent that is missing.
                                 return dir.File("plain/ketrova.temp");
                             },
                             "Not a directory"}));

TEST(ScratchLock, TakenBesideTheScratchFileAndLeftForTheNextRun) {
    TempDir dir;
    std::string scratch = dir.File("ketrova.temp");
    { ScratchLock lock(scratch); }
    EXPECT_TRUE(fs::is_regular_file(scratch + ".lock"));
    // Has no expectation of its own: a constructor that threw because of the file left behind
    // would fail the test.
    ScratchLock again(scratch);  // released when the first ended
}

}  // namespace
}  // namespace ketrova
