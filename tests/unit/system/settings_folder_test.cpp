/*
 * Checks which folder SettingsFolder picks from the environment. Each case sets or unsets
 * XDG_CONFIG_HOME and HOME through ScopedVariable, calls the function, and leaves the old values
 * in place again when the test ends. Where neither variable gives a folder, the expected path is
 * built from the user database. The environment belongs to the whole process, so the variables
 * must be set before the call and restored before another test reads them.
 */
#include "system/settings_folder.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace ketrova {
namespace {

// Sets or unsets a variable for one case and puts the old value back.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The old value is copied into a string before the change, since setenv and unsetenv may
        // invalidate the pointer from getenv.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    // A variable that was unset before is unset again, not set to an empty string.
    ~ScopedVariable() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, possibly over a later change.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive the object; the test passes literals.
    const char* name_;
    std::optional<std::string> old_;
};

struct FolderCase {
    std::optional<std::string> config;  // XDG_CONFIG_HOME
    std::optional<std::string> home;    // HOME
    std::string folder;                 // "@" stands for the user database's home
};

class SettingsFolders : public testing::TestWithParam<FolderCase> {};

TEST_P(SettingsFolders, FollowXdgThenHome) {
    const FolderCase& c = GetParam();
    ScopedVariable config("XDG_CONFIG_HOME", c.config);
    ScopedVariable home("HOME", c.home);
    std::string expected = c.folder;
    if (expected.rfind('@', 0) == 0) {
        const passwd* entry = ::getpwuid(::getuid());
        // The expectation needs an absolute home folder, so the case is skipped without one.
        if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/') {
            GTEST_SKIP() << "this user has no home folder in the user database";
        }
        std::string dir = entry->pw_dir;
        // A home of "/" is dropped first, so that "@/.config" gives "/.config" and not
        // "//.config".
        expected = (dir == "/" ? std::string() : dir) + expected.substr(1);
    }
    EXPECT_EQ(SettingsFolder(), expected);
}

// A relative or empty XDG_CONFIG_HOME counts as not set, an empty HOME likewise, and a slash at
// the end is taken off.
INSTANTIATE_TEST_SUITE_P(Environments, SettingsFolders,
                         testing::Values(FolderCase{"/x/config", "/home/u", "/x/config"},
                                         FolderCase{"/x/config/", std::nullopt, "/x/config"},
                                         FolderCase{"relative/config", "/home/u",
                                                    "/home/u/.config"},
                                         FolderCase{"", "/home/u/", "/home/u/.config"},
                                         FolderCase{std::nullopt, "/home/u", "/home/u/.config"},
                                         FolderCase{std::nullopt, "/", "/.config"},
                                         FolderCase{std::nullopt, std::nullopt, "@/.config"},
                                         FolderCase{std::nullopt, "", "@/.config"}));

}  // namespace
}  // namespace ketrova
