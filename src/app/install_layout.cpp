#include "app/install_layout.hpp"

#include <filesystem>

#include "system/file_probe.hpp"
#include "system/program_folder.hpp"

namespace ketrova {

std::string DefaultGeoCalcDbPath() {
    std::string folder = ExecutableFolder();
    if (folder.empty()) {
        return {};  // never a path relative to wherever the program was started
    }
    std::string installed =
        std::filesystem::path(folder + "../share/ketrova/geocalc.dat").lexically_normal().string();
    std::string buildTree = folder + "geocalc.dat";
    if (!FileExists(installed) && FileExists(buildTree)) {
        return buildTree;
    }
    return installed;
}

std::string WindowProgramPath() {
    return ExecutableFolder() + "ketrova-gui";
}

std::string InstalledReadmePath() {
    std::string folder = ExecutableFolder();
    if (folder.empty()) {
        return {};
    }
    std::string readme = std::filesystem::path(folder + "../share/doc/ketrova/README.md")
                             .lexically_normal()
                             .string();
    return FileExists(readme) ? readme : std::string();
}

}  // namespace ketrova
