#pragma once

#include <string>

namespace ketrova {

// Makes the folder and every missing folder above it, like `mkdir -p`, so
// that a conversion that writes into a folder can be pointed at a new one.
// A component that exists and is not a folder (nor a link to one), or one
// that cannot be made, is a ConversionError naming that component. An
// empty path is the current folder and needs nothing.
void MakeFolders(const std::string& folder);

// A conversion that writes its files into the destination's folder (LND's
// scenes, a Landsat scene's bands) cannot take a device or a pipe as its
// destination: /dev/null would put the files into /dev. A ConversionError
// against the destination says so.
void RefuseDeviceForFolderWriter(const std::string& destination);

}  // namespace ketrova
