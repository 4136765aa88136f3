/*
 * Runs MakeFolders on real folders inside a temporary folder and looks at the disk afterwards, or
 * at the error it throws. Two tables drive the parameterised tests: one pairs a path with the
 * folder that must then exist, the other pairs a path with the component and the text that the
 * ConversionError must carry. A separate test goes through a symbolic link. Each test builds its
 * own TempDir, so the cases share no state and can run in any order.
 */
#include "system/folder_making.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/conversion_error.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

using test::TempDir;

struct MadeCase {
    const char* name;
    const char* folder;  // under the test's folder
    const char* made;    // the folder that must exist afterwards
};

class MakeFoldersMade : public ::testing::TestWithParam<MadeCase> {};

TEST_P(MakeFoldersMade, EveryMissingComponent) {
    TempDir dir;
    // Made for each case, though only the "old" paths use it; in the others it is a bystander.
    std::filesystem::create_directory(dir.File("old"));
    MakeFolders(dir.File(GetParam().folder));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File(GetParam().made)));
}

// The first member becomes the test's name, so it must be unique and hold only letters, digits or
// underscores. In DotComponents the path old/./n/../m/ comes down to old/m, and nothing is asked
// about whether n was made on the way.
INSTANTIATE_TEST_SUITE_P(Paths, MakeFoldersMade,
                         ::testing::Values(MadeCase{"One", "new", "new"},
                                           MadeCase{"TrailingSlash", "new/", "new"},
                                           MadeCase{"Nested", "a/b/c/", "a/b/c"},
                                           MadeCase{"DoubledSlashes", "a//b///", "a/b"},
                                           MadeCase{"Existing", "old/", "old"},
                                           MadeCase{"UnderExisting", "old/x/y", "old/x/y"},
                                           MadeCase{"DotComponents", "old/./n/../m/", "old/m"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MakeFolders, ALinkToAFolderIsAFolder) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    std::filesystem::create_directory_symlink(dir.File("real"), dir.File("link"));
    MakeFolders(dir.File("link/new/"));
    // Looks under the link's target, which shows that the new folder went through the link and
    // that the link was not replaced by a folder.
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("real/new")));
}

struct RefusedCase {
    const char* name;
    const char* folder;
    const char* named;  // the component the error names
    const char* description;
};

class MakeFoldersRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(MakeFoldersRefused, NameTheComponent) {
    const RefusedCase& c = GetParam();
    TempDir dir;
    dir.Write("file", "not a folder");
    std::filesystem::create_directory(dir.File("locked"));
    // Without the write bit the owner can enter and list the folder but cannot make an entry in
    // it.
    std::filesystem::permissions(dir.File("locked"), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec);
    // The superuser passes over permission bits, so the expected refusal would not come.
    if (std::string(c.name) == "NoPermission" && ::geteuid() == 0) {
        GTEST_SKIP() << "root makes folders anywhere";
    }
    try {
        MakeFolders(dir.File(c.folder));
        ADD_FAILURE() << "no error";
    } catch (const ConversionError& error) {
        // The error names the component that stopped the walk, not the path asked for: locked/a/b
        // fails at locked/a.
        EXPECT_EQ(error.File(), dir.File(c.named));
        EXPECT_EQ(error.Line(), 0);
        EXPECT_EQ(error.Description(), c.description);
    }
    // Reached after a caught ConversionError and also when no error came, so the folder gets its
    // write bit back either way.
    std::filesystem::permissions(dir.File("locked"), std::filesystem::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, MakeFoldersRefused,
    ::testing::Values(RefusedCase{"FileAtTheEnd", "file/", "file", "exists and is not a folder"},
                      RefusedCase{"FileOnTheWay", "file/a/b", "file", "exists and is not a folder"},
                      RefusedCase{"NoPermission", "locked/a/b", "locked/a",
                                  "cannot make the folder: Permission denied"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ketrova
