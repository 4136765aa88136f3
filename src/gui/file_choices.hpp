#pragma once

#include <QString>
#include <optional>

#include "core/conversion_job.hpp"
#include "gui/services.hpp"

namespace ketrova {

// The open dialog for a source, offering every source type, in the folder
// the last source was chosen from.
std::optional<FileChoice> AskForSource(FileDialogs& dialogs, SettingsStore& settings);

// The chosen source's folder kept for the next open dialog: nothing when it
// is kept, else why it could not be.
std::optional<QString> RememberSourceFolder(SettingsStore& settings, const ConversionJob& job);

// The save dialog for a destination, offering the types the source pairs
// with and the source's name. A name typed without its extension would
// find no pair: the chosen type's extension is added, as the user meant it.
std::optional<FileChoice> AskForDestination(FileDialogs& dialogs, const ConversionJob& job);

}  // namespace ketrova
