/*
 * Works out the settings folder as text only; nothing is created or checked on disk. Each source
 * yields an absolute path or an empty string, and an empty one passes the choice to the next.
 */
#include "system/settings_folder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace ketrova {

namespace {

// A relative value is ignored, as the XDG rules ask: it would follow the
// current folder.
std::string AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') {
        return {};
    }
    return value;
}

std::string HomeFromUserDatabase() {
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no size to suggest.
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A return of 0 with a null result means the user has no entry. pw_dir points into buffer, so
    // it is returned as a string copy.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') {
        return {};
    }
    return found->pw_dir;
}

std::string WithoutTrailingSlashes(std::string path) {
    // Stops at one character, so "/home/ana//" becomes "/home/ana" but "/" stays.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

}  // namespace

std::string SettingsFolder() {
    std::string config = AbsoluteVariable("XDG_CONFIG_HOME");
    if (!config.empty()) {
        return WithoutTrailingSlashes(config);
    }
    std::string home = AbsoluteVariable("HOME");
    if (home.empty()) {
        home = HomeFromUserDatabase();
    }
    if (home.empty()) {
        return {};
    }
    home = WithoutTrailingSlashes(home);
    // A home of "/" is dropped first, giving "/.config" and not "//.config".
    return (home == "/" ? std::string() : home) + "/.config";
}

}  // namespace ketrova
