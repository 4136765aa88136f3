/*
 * Makes runs with the same scratch path wait for each other through an exclusive flock, held from
 * constructor to destructor. The lock file stays on disk: were it removed, a new run could lock a
 * fresh file while another still held the old one.
 */
#include "system/scratch_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "core/conversion_error.hpp"

namespace ketrova {

ScratchLock::ScratchLock(const std::string& scratchPath) {
    if (scratchPath.empty()) {
        return;
    }
    std::string lockPath = scratchPath + ".lock";
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        throw ConversionError(lockPath, 0, SystemReason("cannot create the scratch lock", errno));
    }
    // Waits while another run holds the lock; a signal may interrupt the wait, which then starts
    // again.
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            int reason = errno;
            ::close(fd_);
            // The destructor does not run when the constructor throws, so the descriptor is closed
            // here, after errno was saved from being overwritten.
            fd_ = -1;
            throw ConversionError(lockPath, 0,
                                  SystemReason("cannot lock the scratch file", reason));
        }
    }
}

ScratchLock::~ScratchLock() {
    if (fd_ >= 0) {
        ::close(fd_);  // releases the lock
    }
}

}  // namespace ketrova
