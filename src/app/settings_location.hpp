#pragma once

#include <string>
#include <string_view>

namespace ketrova {

// The file in which the window keeps an application's settings:
// <settings folder>/<application>/<application>.conf, where desktop
// programs keep theirs. Empty when the user has no settings folder.
std::string SettingsFilePath(std::string_view application);

}  // namespace ketrova
