#include "system/folder_making.hpp"

#include <sys/stat.h>

#include <cerrno>

#include "core/conversion_error.hpp"

namespace ketrova {

namespace {

// One component: made when missing, accepted when it is a folder.
void MakeOne(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0) {
        return;
    }
    int error = errno;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            return;
        }
        throw ConversionError(path, 0, "exists and is not a folder");
    }
    throw ConversionError(path, 0, SystemReason("cannot make the folder", error));
}

}  // namespace

void MakeFolders(const std::string& folder) {
    // Each prefix that ends before a separator, then the whole path; runs
    // of separators and a trailing one name no component of their own.
    for (std::size_t end = folder.find('/', 1); end != std::string::npos;
         end = folder.find('/', end + 1)) {
        if (folder[end - 1] != '/') {
            MakeOne(folder.substr(0, end));
        }
    }
    if (!folder.empty() && folder.back() != '/') {
        MakeOne(folder);
    }
}

void RefuseDeviceForFolderWriter(const std::string& destination) {
    struct stat status {};
    if (::stat(destination.c_str(), &status) != 0 || S_ISREG(status.st_mode) ||
        S_ISDIR(status.st_mode)) {
        return;
    }
    throw ConversionError(destination, 0,
                          "is a device, not a file: the files go into the destination's folder; "
                          "give a file name in the folder to write into");
}

}  // namespace ketrova
