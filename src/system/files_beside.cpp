#include "system/files_beside.hpp"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/conversion_error.hpp"
#include "system/file_probe.hpp"

namespace ketrova {

namespace {

// The destination less the extension it is named by, whatever its case.
std::string StemOf(const std::string& path, std::string_view extension) {
    if (path.size() >= extension.size()) {
        std::string tail = path.substr(path.size() - extension.size());
        bool same = true;
        for (std::size_t i = 0; i < tail.size(); ++i) {
            same = same && std::tolower(static_cast<unsigned char>(tail[i])) ==
                               std::tolower(static_cast<unsigned char>(extension[i]));
        }
        if (same) {
            return path.substr(0, path.size() - extension.size());
        }
    }
    return path;
}

// A hidden name in the destination's folder, so that the rename stays
// within one file system.
std::string PartStem(const std::string& stem) {
    std::size_t slash = stem.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : stem.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? stem : stem.substr(slash + 1);
    return folder + "." + name + ".part-" + std::to_string(::getpid());
}

class PartFiles {
  public:
    PartFiles(std::string stem, std::initializer_list<std::string_view> extensions)
        : stem_(std::move(stem)), extensions_(extensions) {}
    // Whatever was not put in place goes: a failed or half-written output.
    ~PartFiles() {
        for (std::string_view extension : extensions_) {
            std::remove((stem_ + std::string(extension)).c_str());
        }
    }
    PartFiles(const PartFiles&) = delete;
    PartFiles& operator=(const PartFiles&) = delete;

  private:
    std::string stem_;
    std::vector<std::string_view> extensions_;
};

}  // namespace

void WriteFilesBeside(
    const std::string& dstPath, std::initializer_list<std::string_view> extensions,
    const std::function<bool(const std::string& partPath, std::string& error)>& write) {
    std::string_view own = *extensions.begin();
    std::string stem = StemOf(dstPath, own);
    std::string partStem = PartStem(stem);
    PartFiles parts(partStem, extensions);
    for (std::string_view extension : extensions) {
        std::remove((partStem + std::string(extension)).c_str());  // a leftover of a killed run
    }
    std::string error;
    if (!write(partStem + std::string(own), error)) {
        throw ConversionError(dstPath, 0, error.empty() ? "cannot be written" : error);
    }
    // The destination's own file last: it is what readers open, and its
    // companions are in place before it.
    std::vector<std::string_view> order(extensions.begin() + 1, extensions.end());
    order.push_back(own);
    for (std::string_view extension : order) {
        std::string from = partStem + std::string(extension);
        std::string to = extension == own ? dstPath : stem + std::string(extension);
        if (!FileExists(from)) {
            continue;
        }
        if (std::rename(from.c_str(), to.c_str()) != 0) {
            throw ConversionError(
                to, 0, std::string("cannot put the file in place: ") + std::strerror(errno));
        }
    }
}

}  // namespace ketrova
