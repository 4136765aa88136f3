#pragma once

#include <string>
#include <vector>

namespace ketrova {

struct ListedFile {
    std::string name;  // with its extension
    std::string path;  // the folder followed by the name
};

// The files of one folder, its subfolders left out, sorted by name (byte
// order) so that a batch runs the same way every time. A folder that
// cannot be listed is a ConversionError.
std::vector<ListedFile> ListFolderFiles(const std::string& folder);

}  // namespace ketrova
