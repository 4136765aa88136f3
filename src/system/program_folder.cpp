/*
 * Finds the running program's folder from Linux's /proc/self/exe link.
 */
#include "system/program_folder.hpp"

#include <unistd.h>

namespace ketrova {

std::string ExecutableFolder() {
    char path[4096];
    ssize_t size = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (size <= 0) {
        return {};
    }
    // readlink adds no terminating NUL, so the length it returned bounds the string.
    std::string program(path, static_cast<std::size_t>(size));
    return program.substr(0, program.find_last_of('/') + 1);
}

}  // namespace ketrova
