#include "app/settings_location.hpp"

#include "system/settings_folder.hpp"

namespace ketrova {

std::string SettingsFilePath(std::string_view application) {
    std::string folder = SettingsFolder();
    if (folder.empty()) {
        return {};
    }
    std::string name(application);
    return folder + "/" + name + "/" + name + ".conf";
}

}  // namespace ketrova
