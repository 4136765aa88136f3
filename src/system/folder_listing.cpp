#include "system/folder_listing.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/conversion_error.hpp"

namespace ketrova {

std::vector<ListedFile> ListFolderFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entries(folder.empty() ? "." : folder, error);
    if (error) {
        throw ConversionError(folder, 0, "cannot list the folder: " + error.message());
    }
    std::vector<ListedFile> files;
    for (const fs::directory_entry& entry : entries) {
        std::error_code ignored;
        if (entry.is_regular_file(ignored)) {
            std::string name = entry.path().filename().string();
            files.push_back({name, folder + name});
        }
    }
    std::sort(files.begin(), files.end(),
              [](const ListedFile& a, const ListedFile& b) { return a.name < b.name; });
    return files;
}

}  // namespace ketrova
