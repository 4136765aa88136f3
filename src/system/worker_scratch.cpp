/*
 * Reserves a batch worker's scratch path by creating an empty file there, and removes the file on
 * destruction. The descriptor is closed at once, so users of the file reopen it by its path.
 */
#include "system/worker_scratch.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/conversion_error.hpp"

namespace ketrova {

namespace {

int CreateExclusively(const std::string& path) {
    // With O_EXCL, anything already at the path, even a dangling link, makes the call fail with
    // EEXIST.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

}  // namespace

WorkerScratch::WorkerScratch(std::string path, bool replaceLeftover) : path_(std::move(path)) {
    int fd = CreateExclusively(path_);
    if (fd < 0 && errno == EEXIST && replaceLeftover) {
        struct stat info {};
        // lstat looks at the name itself, so a link, a folder or another user's file is not
        // unlinked.
        if (::lstat(path_.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::getuid()) {
            ::unlink(path_.c_str());
            // Still exclusive: if another process takes the name after the unlink, this fails too.
            fd = CreateExclusively(path_);
        }
    }
    if (fd < 0) {
        int reason = errno;
        throw ConversionError(path_, 0,
                              reason == EEXIST || reason == ELOOP
                                  ? "a batch worker's scratch file must not exist yet; remove it "
                                    "if no run is using it"
                                  : SystemReason("cannot create the scratch file", reason));
    }
    ::close(fd);
}

WorkerScratch::~WorkerScratch() {
    struct stat info {};
    if (::lstat(path_.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        ::unlink(path_.c_str());
    }
}

}  // namespace ketrova
