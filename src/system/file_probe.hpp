#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ketrova {

// True when the path names a file that can be opened for reading; any
// failure (no such file, a folder, no access) is false, never an error.
bool FileExists(const std::string& path);

// True when both paths name one existing file (the same device and inode,
// so also through links); false when either does not exist.
bool SameFile(const std::string& a, const std::string& b);

// Which file a path names, links followed: its device and inode; none when
// it names nothing.
struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    auto operator<=>(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(const std::string& path);

// The file stem + extension, the extension (small ASCII letters) in any
// letter case: the first spelling that exists, small letters first, or
// nothing. A few probes, where listing the folder would cost a batch dearly.
std::optional<std::string> FindInAnyCase(std::string stem, std::string_view extension);

}  // namespace ketrova
