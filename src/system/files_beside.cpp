#include "system/files_beside.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/conversion_error.hpp"
#include "core/output_place.hpp"

namespace ketrova {

namespace {

using Writer = std::function<bool(const std::string& partPath, std::string& error)>;

constexpr const char* kSeveralFiles =
    "cannot open for writing: an output of several files needs a regular file";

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

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// A part stem beside `stem` under which none of the output's files exists:
// the writer makes its files from it without asking.
std::string FreePartStem(const std::string& stem,
                         std::initializer_list<std::string_view> extensions) {
    std::string partStem;
    for (unsigned attempt = 0; attempt <= 100; ++attempt) {
        partStem = PartNameBeside(stem, attempt);
        bool free = true;
        for (std::string_view extension : extensions) {
            free = free && !Exists(partStem + std::string(extension));
        }
        if (free) {
            break;
        }
    }
    return partStem;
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

void Run(const Writer& write, const std::string& path, const std::string& dstPath) {
    std::string error;
    if (!write(path, error)) {
        throw ConversionError(dstPath, 0, error.empty() ? "cannot be written" : error);
    }
}

// One file of the output on its way into place.
struct Placing {
    std::string from;    // the part the writer made
    std::string name;    // the destination's namesake, as messages name it
    std::string target;  // where it goes: the name, or a link's target
    bool replacing = false;
    std::string kept;  // the old file's second name until all are in place
    bool placed = false;
};

Placing Prepare(std::string from, std::string name) {
    OutputTarget old = LookAtOutput(name);
    if (old.folder) {
        throw ConversionError(name, 0, SystemReason("cannot open for writing", EISDIR));
    }
    if (old.exists && !old.regular) {
        throw ConversionError(name, 0, kSeveralFiles);
    }
    // The replaced file keeps its permissions.
    if (old.exists) {
        (void)::chmod(from.c_str(), old.mode);
    }
    return {std::move(from), std::move(name), old.path, old.exists, "", false};
}

// Keeps the old file under a second name beside it, so that it can take
// its place again; where no second name can be made (a file system
// without links), there is no way back for that file.
void KeepOld(Placing& placing) {
    for (unsigned attempt = 0; attempt <= 100; ++attempt) {
        std::string kept = PartNameBeside(placing.target, attempt);
        if (::link(placing.target.c_str(), kept.c_str()) == 0) {
            placing.kept = std::move(kept);
            return;
        }
        if (errno != EEXIST) {
            return;
        }
    }
}

void GiveWay(std::vector<Placing>& placings) {
    for (auto placing = placings.rbegin(); placing != placings.rend(); ++placing) {
        if (placing->placed && !placing->kept.empty()) {
            (void)::rename(placing->kept.c_str(), placing->target.c_str());
        } else if (placing->placed && !placing->replacing) {
            (void)::unlink(placing->target.c_str());
        } else if (!placing->kept.empty()) {
            (void)::unlink(placing->kept.c_str());
        }
    }
}

void PutAllInPlace(std::vector<Placing>& placings) {
    for (Placing& placing : placings) {
        if (placing.replacing) {
            KeepOld(placing);
        }
        if (int reason = MoveIntoPlace(placing.from, placing.target); reason != 0) {
            GiveWay(placings);
            throw ConversionError(
                placing.name, 0,
                std::string("cannot put the file in place: ") + std::strerror(reason));
        }
        placing.placed = true;
    }
    for (const Placing& placing : placings) {
        if (!placing.kept.empty()) {
            (void)::unlink(placing.kept.c_str());
        }
    }
}

// A device or a pipe: what the writer made beside its name is copied into
// it; where nothing can be made beside it, the writer writes it itself.
void WriteIntoDevice(const std::string& dstPath, const std::string& device,
                     std::string_view extension, const Writer& write) {
    if (::access(FolderOf(dstPath).c_str(), W_OK) != 0) {
        Run(write, dstPath, dstPath);
        return;
    }
    std::string partStem = FreePartStem(StemOf(dstPath, extension), {extension});
    std::string part = partStem + std::string(extension);
    PartFiles parts(partStem, {extension});
    Run(write, part, dstPath);
    int from = ::open(part.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) {
        throw ConversionError(dstPath, 0, SystemReason("cannot write", errno));
    }
    int to = ::open(device.c_str(), O_WRONLY | O_CLOEXEC);
    if (to < 0) {
        int reason = errno;
        ::close(from);
        throw ConversionError(dstPath, 0, SystemReason("cannot open for writing", reason));
    }
    int reason = CopyData(from, to);
    ::close(from);
    if (::close(to) != 0 && reason == 0) {
        reason = errno;
    }
    if (reason != 0) {
        throw ConversionError(dstPath, 0, SystemReason("cannot write", reason));
    }
}

}  // namespace

void WriteFilesBeside(const std::string& dstPath,
                      std::initializer_list<std::string_view> extensions, const Writer& write) {
    std::string_view own = *extensions.begin();
    OutputTarget destination = LookAtOutput(dstPath);
    if (destination.folder) {
        throw ConversionError(dstPath, 0, SystemReason("cannot open for writing", EISDIR));
    }
    if (destination.exists && !destination.regular) {
        if (extensions.size() > 1) {
            throw ConversionError(dstPath, 0, kSeveralFiles);
        }
        WriteIntoDevice(dstPath, destination.path, own, write);
        return;
    }
    // Beside the own file's target: a virtual raster names its image
    // relative to its own folder.
    std::string partStem = FreePartStem(StemOf(destination.path, own), extensions);
    PartFiles parts(partStem, extensions);
    Run(write, partStem + std::string(own), dstPath);
    // The destination's own file last: it is what readers open, and its
    // companions are in place before it.
    std::string stem = StemOf(dstPath, own);
    std::vector<std::string_view> order(extensions.begin() + 1, extensions.end());
    order.push_back(own);
    std::vector<Placing> placings;
    for (std::string_view extension : order) {
        std::string from = partStem + std::string(extension);
        if (Exists(from)) {
            placings.push_back(Prepare(std::move(from),
                                       extension == own ? dstPath : stem + std::string(extension)));
        }
    }
    PutAllInPlace(placings);
}

}  // namespace ketrova
