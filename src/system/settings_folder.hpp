#pragma once

#include <string>

namespace ketrova {

// The per-user folder for settings, as the XDG rules give it:
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config, the home
// folder taken from $HOME or, when HOME is unset, from the user database.
// Empty when neither names a folder: the settings are then not kept.
std::string SettingsFolder();

}  // namespace ketrova
