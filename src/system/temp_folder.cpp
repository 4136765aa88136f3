/*
 * Names the user's own temporary folder and, on request, creates it and checks it before handing
 * it out.
 */
#include "system/temp_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/conversion_error.hpp"

namespace ketrova {

std::string PrivateTempFolderName() {
    const char* base = std::getenv("TMPDIR");
    std::string folder = base != nullptr && *base != '\0' ? base : "/tmp";
    if (folder.back() != '/') {
        folder += '/';
    }
    // With TMPDIR unset and user id 1000 this gives "/tmp/ketrova-1000/".
    return folder + "ketrova-" + std::to_string(::getuid()) + '/';
}

std::string PrivateTempFolder() {
    std::string folder = PrivateTempFolderName();
    // With the slash left on, lstat would follow a symbolic link to its target and the link would
    // go unnoticed.
    folder.pop_back();
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        throw ConversionError(folder, 0, SystemReason("cannot create the temporary folder", errno));
    }
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        throw ConversionError(folder, 0, SystemReason("cannot use the temporary folder", errno));
    }
    // An existing folder passes mkdir's EEXIST and is judged here: 077 covers every group and
    // other permission bit, so 0700 passes and 0750 is refused.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 077) != 0) {
        throw ConversionError(folder, 0,
                              "temporary folder refused: not a private folder of this user");
    }
    return folder + '/';
}

}  // namespace ketrova
