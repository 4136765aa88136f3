/*
 * Checks how the platform is described and where the scratch file goes. A folder name travels from
 * PrivateTempFolder through a TempPathQuery into the buffer of GetTempFolder, and
 * DetectOperatingSystem turns it into the job's TempFilePath. Fixed answers for the query and the
 * system let one machine run the branches of other platforms, while the later tests use the real
 * host. ScratchLock is tested apart, as the means by which runs sharing one scratch path wait for
 * each other.
 */
#include "app/operating_system.hpp"
#include "system/scratch_lock.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "core/conversion_error.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

namespace fs = std::filesystem;

// Points TMPDIR at a folder of the test's own, so that PrivateTempFolder works there and not in
// the user's real temporary folder. The environment belongs to the whole process, so the old value
// must come back before other tests run.
class TempDirEnvironment : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("TMPDIR");
        if (old != nullptr) {
            // The text is copied before setenv runs, because the pointer from getenv may not
            // survive a change to the variable.
            saved = old;
        }
        ::setenv("TMPDIR", base.Path().c_str(), 1);
    }
    void TearDown() override {
        if (saved) {
            ::setenv("TMPDIR", saved->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    // As a member it is built before SetUp and removed after TearDown, so TMPDIR does not point at
    // a deleted folder while a test runs.
    test::TempDir base;
    // Empty when TMPDIR was not set at all. TearDown then unsets it, since a variable set to an
    // empty string is a different state.
    std::optional<std::string> saved;
};

TEST_F(TempDirEnvironment, PrivateFolderIsMadeForThisUserOnly) {
    std::string folder = PrivateTempFolder();
    EXPECT_EQ(folder, base.Path().string() + "/ketrova-" + std::to_string(::getuid()) + "/");
    struct stat info {};
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask drops the file type bits; 0700 leaves read, write and search to the owner and
    // nothing to group or others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(PrivateTempFolder(), folder);  // the same folder next time
}

// Each step puts one unacceptable thing at the exact name PrivateTempFolder would use, expects the
// throw, and clears the name again so that the next step can create its own.
TEST_F(TempDirEnvironment, RefusesASymlinkOrAFolderOpenToOthers) {
    std::string name = "ketrova-" + std::to_string(::getuid());
    fs::create_directory(base.Path() / "elsewhere");
    fs::create_directory_symlink(base.Path() / "elsewhere", base.Path() / name);
    EXPECT_THROW(PrivateTempFolder(), ConversionError);
    // Removes the link itself and leaves the folder it points to.
    fs::remove(base.Path() / name);
    fs::create_directory(base.Path() / name);
    fs::permissions(base.Path() / name, fs::perms::all);
    EXPECT_THROW(PrivateTempFolder(), ConversionError);
    fs::remove(base.Path() / name);
    test::WriteBytes((base.Path() / name).string(), "a file");
    EXPECT_THROW(PrivateTempFolder(), ConversionError);
    fs::remove(base.Path() / name);
    // Another user's folder, where this user may hand folders away.
    fs::create_directory(base.Path() / name);
    // Replacing the mode gives exactly 0700, so the permissions are acceptable and only the owner
    // is left as a reason to refuse.
    fs::permissions(base.Path() / name, fs::perms::owner_all, fs::perm_options::replace);
    // Giving a folder to another user normally takes root. For an ordinary user chown fails and
    // the check is skipped.
    if (::chown((base.Path() / name).c_str(), 65534, 65534) == 0) {
        EXPECT_THROW(PrivateTempFolder(), ConversionError);
    }
}

TEST(ScratchLock, RunsSharingAScratchPathTakeTurns) {
    test::TempDir dir;
    std::string scratch = dir.File("ketrova.temp");
    // Atomic because this thread reads it while the second thread may be writing it.
    std::atomic<bool> secondHasIt{false};
    // Held in an optional so that reset() can release the lock in the middle of the test;
    // std::in_place builds it there without a move.
    std::optional<ScratchLock> first(std::in_place, scratch);
    std::thread second([&] {
        ScratchLock lock(scratch);
        secondHasIt = true;
    });
    // Gives the second thread time to get through if the lock did not hold it. A slow machine
    // cannot cause a false failure, since the flag stays false until the lock is taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(secondHasIt);
    first.reset();
    // Joining first guarantees that the second thread has taken the lock and set the flag before
    // it is read again.
    second.join();
    EXPECT_TRUE(secondHasIt);
    ScratchLock other(dir.File("other.temp"));  // another path is not held up
}

// Answers like the Windows call: the path only when it fits with its NUL.
class FixedTempPath : public TempPathQuery {
  public:
    explicit FixedTempPath(std::string path, bool fails = false)
        : path_(std::move(path)), fails_(fails) {}

    // Three answers: 0 for failure, the length without the NUL when the path was copied, and the
    // size needed with the NUL when it was not. For "/tmp/" a buffer of 6 gives 5, while a buffer
    // of 5 gives 6 and is left untouched. An answer above bufferLength therefore means that
    // nothing was written.
    std::int64_t Query(std::size_t bufferLength, char* buffer) const override {
        if (fails_) {
            return 0;
        }
        if (path_.size() + 1 > bufferLength) {
            return static_cast<std::int64_t>(path_.size() + 1);
        }
        std::memcpy(buffer, path_.c_str(), path_.size() + 1);
        return static_cast<std::int64_t>(path_.size());
    }

  private:
    std::string path_;
    bool fails_;
};

// Reports whatever platform code, version and kernel it was given, so a Windows row can run on a
// Linux host.
class FixedSystem : public SystemInformation {
  public:
    FixedSystem(int code, float version, KernelVersion kernel)
        : code_(code), version_(version), kernel_(kernel) {}
    int PlatformCode() const override { return code_; }
    float OsVersion() const override { return version_; }
    KernelVersion Kernel() const override { return kernel_; }

  private:
    int code_;
    float version_;
    KernelVersion kernel_;
};

struct OsCase {
    const char* name;
    int code;
    float version;
    KernelVersion kernel;
    // What the temp path query answers; whether it is used depends on the platform code.
    const char* tempFolder;
    const char* earlierScratch;  // TempFilePath before the detection
    const char* description;
    const char* scratch;
};

// GoogleTest finds this overload by argument type and prints the case name in its messages;
// without it the struct would be shown as raw bytes.
void PrintTo(const OsCase& c, std::ostream* out) {
    *out << c.name;
}

class OperatingSystemRows : public ::testing::TestWithParam<OsCase> {};

TEST_P(OperatingSystemRows, DescriptionAndScratchPath) {
    const OsCase& c = GetParam();
    ConversionJob job;
    // A marker text: if it is still there afterwards, the detection left the description alone, as
    // the OtherCode row expects.
    job.OsDescription = "earlier";
    job.TempFilePath = c.earlierScratch;
    DetectOperatingSystem(job, FixedSystem(c.code, c.version, c.kernel),
                          FixedTempPath(c.tempFolder));
    EXPECT_EQ(job.OsDescription, c.description);
    EXPECT_EQ(job.TempFilePath, c.scratch);
}

// The rows differ in what happens to an earlier scratch path. Code 0 keeps one that is set and
// fills only an empty one, Linux replaces it, and code 3 changes neither field. Windows 95 ignores
// the queried folder in favour of a fixed one. The kernel version is two whole numbers, so {5, 10}
// must print as 5.10 and not shrink to 5.1.
INSTANTIATE_TEST_SUITE_P(
    Table, OperatingSystemRows,
    ::testing::Values(OsCase{"Unidentified",
                             0,
                             0,
                             {},
                             "/tmp/k/",
                             "/old/ketrova.temp",
                             "Unidentified",
                             "/old/ketrova.temp"},
                      // With no scratch path yet, an unrecognised platform still gets one.
                      OsCase{"UnidentifiedFirstTime",
                             0,
                             0,
                             {},
                             "/tmp/k/",
                             "",
                             "Unidentified",
                             "/tmp/k/ketrova.temp"},
                      OsCase{"Windows95",
                             1,
                             4.1f,
                             {},
                             "/tmp/k/",
                             "",
                             "Windows 95, ver. 4.1",
                             "C:\\windows\\temp\\ketrova.temp"},
                      OsCase{"WindowsNt",
                             2,
                             5.1f,
                             {},
                             "C:\\TEMP\\",
                             "",
                             "Windows NT, ver. 5.1",
                             "C:\\TEMP\\ketrova.temp"},
                      OsCase{"OtherCode",
                             3,
                             5.1f,
                             {},
                             "/tmp/k/",
                             "/old/ketrova.temp",
                             "earlier",
                             "/old/ketrova.temp"},
                      OsCase{"Linux",
                             kPlatformLinux,
                             0,
                             {6, 1},
                             "/tmp/ketrova-1000/",
                             "/old/ketrova.temp",
                             "Linux, ver. 6.1",
                             "/tmp/ketrova-1000/ketrova.temp"},
                      OsCase{"LinuxTwoDigitMinor",
                             kPlatformLinux,
                             0,
                             {5, 10},
                             "/tmp/k/",
                             "",
                             "Linux, ver. 5.10",
                             "/tmp/k/ketrova.temp"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GetTempFolder, BufferOf144Characters) {
    // 143 characters and the NUL fill the 144 places exactly, the longest path that fits.
    std::string fits(143, 'a');
    EXPECT_EQ(GetTempFolder(FixedTempPath(fits)), fits);
    // 144 characters and the NUL do not fit: the buffer stays empty.
    EXPECT_EQ(GetTempFolder(FixedTempPath(std::string(144, 'a'))), "");
    // This path would fit, so the empty result comes from the failed query alone.
    EXPECT_EQ(GetTempFolder(FixedTempPath("/tmp/", true)), "");
}

TEST(GetTempFolder, UnusableFolderGivesNoScratchPathNotABareName) {
    // A bare "ketrova.temp" would replace a file of that name in whatever
    // folder the program was started from.
    ConversionJob job;
    // The two detections reach an empty folder in different ways: here 150 characters do not fit
    // the buffer, and below the query itself fails.
    DetectOperatingSystem(job, FixedSystem(kPlatformWindowsNt, 5.1f, {}),
                          FixedTempPath(std::string(150, 'a')));
    EXPECT_EQ(job.TempFilePath, "");
    DetectOperatingSystem(job, FixedSystem(kPlatformLinux, 0, {6, 1}), FixedTempPath("", true));
    EXPECT_EQ(job.TempFilePath, "");
}

TEST(PrivateTempPathQuery, AnswersThePrivateFolderByTheBufferRule) {
    PrivateTempPathQuery query;
    std::string folder = PrivateTempFolder();
    EXPECT_EQ(GetTempFolder(query), folder);

    // Four bytes cannot hold the folder and its NUL. The zeros make a partial copy visible, since
    // the path would put a slash in the first byte.
    char small[4] = {0, 0, 0, 0};
    EXPECT_EQ(query.Query(sizeof(small), small), static_cast<std::int64_t>(folder.size() + 1));
    EXPECT_EQ(small[0], '\0');
}

// Uses the real host, so it holds only when the tests run on Linux.
TEST(HostSystemInformation, IsLinuxWithItsKernel) {
    HostSystemInformation host;
    ConversionJob job;
    DetectOperatingSystem(job, host, PrivateTempPathQuery());
    // Starting rfind at position 0 allows a match only at the beginning, which makes this a prefix
    // test that does not depend on the kernel version.
    EXPECT_EQ(job.OsDescription.rfind("Linux, ver. ", 0), 0u) << job.OsDescription;
    EXPECT_GT(host.Kernel().major, 0);
    EXPECT_EQ(job.TempFilePath, PrivateTempFolder() + "ketrova.temp");
}

// Reading stops after the second number, so "6.1.0-18-amd64" gives 6 and 1. A minor part that is
// absent or not a number counts as 0, and text without a leading number gives 0 and 0.
TEST(ParseKernelRelease, MajorAndMinor) {
    struct Case {
        const char* release;
        int major;
        int minor;
    } cases[] = {{"6.1.0-18-amd64", 6, 1},
                 {"5.10.0", 5, 10},
                 {"4.19", 4, 19},
                 {"6", 6, 0},
                 {"6.x", 6, 0},
                 {"", 0, 0},
                 {"linux", 0, 0}};
    for (const Case& c : cases) {
        KernelVersion version = ParseKernelRelease(c.release);
        EXPECT_EQ(version.major, c.major) << c.release;
        EXPECT_EQ(version.minor, c.minor) << c.release;
    }
}

}  // namespace
}  // namespace ketrova
