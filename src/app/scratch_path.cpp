#include "app/scratch_path.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>

#include "core/conversion_error.hpp"
#include "system/file_probe.hpp"
#include "system/temp_folder.hpp"
#include "text/text_case.hpp"

namespace ketrova {

namespace {

std::filesystem::path Normal(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::absolute(path.empty() ? "." : path, ignored).lexically_normal();
}

}  // namespace

bool ScratchEndangersAFile(const std::string& scratch, const std::string& source,
                           const std::string& destination, const ConversionJob& job, bool batch) {
    for (const std::string& path : {source, destination}) {
        if (SameFile(scratch, path) || Normal(scratch) == Normal(path)) {
            return true;
        }
    }
    if (!batch) {
        return false;
    }
    std::filesystem::path folder = Normal(scratch).parent_path();
    std::string name = Normal(scratch).filename().string();
    auto endsWith = [&name](std::string_view end) {
        return name.size() >= end.size() &&
               EqualsIgnoringCase(std::string_view(name).substr(name.size() - end.size()), end);
    };
    // Folders end with "/": their normal form's parent is the folder.
    return (folder == Normal(job.SrcDir).parent_path() && endsWith(job.SrcType)) ||
           (folder == Normal(job.DstDir).parent_path() && endsWith(job.DstExt));
}

void PrepareScratchPath(ConversionJob& job) {
    // The window derives the default path when it opens; the folder may
    // have gone or changed since, so it is checked again for each run.
    std::string defaultPath = PrivateTempFolderName() + kScratchFileName;
    if (job.TempFilePath.empty() || job.TempFilePath == defaultPath) {
        job.TempFilePath = PrivateTempFolder() + kScratchFileName;
    }
}

ClaimedScratch::ClaimedScratch(std::string path) : path_(std::move(path)) {
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        int reason = errno;
        throw ConversionError(path_, 0,
                              reason == EEXIST || reason == ELOOP || reason == EISDIR
                                  ? "the scratch file must not exist yet; name a new file"
                                  : SystemReason("cannot create the scratch file", reason));
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0) {
        device_ = info.st_dev;
        inode_ = info.st_ino;
    }
    ::close(fd);
}

ClaimedScratch::~ClaimedScratch() {
    struct stat info {};
    if (::lstat(path_.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0 &&
        info.st_dev == device_ && info.st_ino == inode_) {
        ::unlink(path_.c_str());
    }
}

}  // namespace ketrova
