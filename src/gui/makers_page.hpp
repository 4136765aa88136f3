#pragma once

#include <QUrl>

#include "gui/services.hpp"

namespace ketrova {

// The page the version label opens: the one the settings store names, else
// the README installed beside the window, else the build tree's page.
QUrl MakersPageAddress(SettingsStore& settings);

}  // namespace ketrova
