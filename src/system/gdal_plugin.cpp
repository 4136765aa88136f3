#include "system/gdal_plugin.hpp"

#include <filesystem>

#include "core/conversion_error.hpp"
#include "system/file_probe.hpp"
#include "system/program_folder.hpp"
#include "system/shared_library.hpp"

namespace ketrova {

namespace {

constexpr const char* kModuleName = "ketrova-gdal.so";

std::string ModulePath() {
    std::string folder = ExecutableFolder();
    std::string installed =
        std::filesystem::path(folder + "../lib/ketrova/" + kModuleName).lexically_normal().string();
    std::string buildTree = folder + kModuleName;
    return !FileExists(installed) && FileExists(buildTree) ? buildTree : installed;
}

LibraryBinding<GdalPlugin> Load() {
    LibraryBinding<GdalPlugin> binding;
    static const std::string path = ModulePath();
    static SharedLibrary module(path.c_str(), "GDAL");
    using Entry = const GdalPlugin* (*)();
    Entry entry = nullptr;
    module.Bind(kGdalPluginEntry, entry);
    binding.failure = module.Failure();
    if (!binding.failure.empty()) {
        binding.failure += " (the conversion needs GDAL: install libgdal)";
        return binding;
    }
    const GdalPlugin* table = entry();
    if (table == nullptr || table->version != kGdalPluginVersion) {
        binding.failure = "cannot load GDAL: " + path + " is from another version of ketrova";
        return binding;
    }
    binding.table = *table;
    return binding;
}

}  // namespace

const GdalPlugin* Gdal(std::string* reason) {
    static const LibraryBinding<GdalPlugin> binding = Load();
    return binding.Get(reason);
}

const GdalPlugin& NeedGdal(const std::string& path) {
    std::string reason;
    const GdalPlugin* gdal = Gdal(&reason);
    if (gdal == nullptr) {
        throw ConversionError(path, 0, reason);
    }
    return *gdal;
}

}  // namespace ketrova
