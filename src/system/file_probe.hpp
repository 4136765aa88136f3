#pragma once

#include <string>

namespace ketrova {

// True when the path names a file that can be opened for reading; any
// failure (no such file, a folder, no access) is false, never an error.
bool FileExists(const std::string& path);

// True when both paths name one existing file (the same device and inode,
// so also through links); false when either does not exist.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace ketrova
