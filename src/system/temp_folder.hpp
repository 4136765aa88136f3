#pragma once

#include <string>

namespace ketrova {

// A folder of this user's own for the scratch file, under $TMPDIR or /tmp,
// ending with "/". It is created mode 0700 and refused when it is a
// symbolic link, belongs to someone else or is open to others: a shared
// temporary folder must not let another user swap the scratch file.
std::string PrivateTempFolder();

// The same folder's name, ending with "/", without creating or checking
// it: conversions that need no scratch file never touch the folder.
std::string PrivateTempFolderName();

inline constexpr const char* kScratchFileName = "ketrova.temp";

}  // namespace ketrova
