#include "system/file_probe.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ketrova {

bool FileExists(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    bool isFile = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return isFile;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat second {};
    if (::stat(b.c_str(), &second) != 0) {
        return false;
    }
    struct stat first {};
    return ::stat(a.c_str(), &first) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<unsigned long long>(status.st_dev),
                        static_cast<unsigned long long>(status.st_ino)};
}

std::optional<std::string> FindInAnyCase(std::string stem, std::string_view extension) {
    std::size_t at = stem.size();
    stem += extension;
    for (unsigned capitals = 0; capitals < (1u << extension.size()); ++capitals) {
        for (std::size_t i = 0; i < extension.size(); ++i) {
            char c = extension[i];
            stem[at + i] = (capitals >> i & 1u) != 0 && c >= 'a' && c <= 'z'
                               ? static_cast<char>(c - 'a' + 'A')
                               : c;
        }
        if (FileExists(stem)) {
            return stem;
        }
    }
    return std::nullopt;
}

}  // namespace ketrova
