#include "core/output_place.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace ketrova {

namespace {

constexpr std::size_t kCopyBufferSize = 64 * 1024;

// A new file beside `target` holding a copy of the file open at `fd`, with
// its permissions; `part` receives its name.
int CopyBeside(int fd, const std::string& target, std::string& part) {
    for (unsigned attempt = 0; attempt <= 100; ++attempt) {
        part = PartNameBeside(target, attempt);
        int copy = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (copy < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return errno;
        }
        struct stat info {};
        int reason = ::fstat(fd, &info) != 0 ? errno : 0;
        if (reason == 0) {
            (void)::fchmod(copy, info.st_mode & 07777);
            reason = CopyData(fd, copy);
        }
        if (::close(copy) != 0 && reason == 0) {
            reason = errno;
        }
        if (reason != 0) {
            ::unlink(part.c_str());
        }
        return reason;
    }
    return EEXIST;
}

}  // namespace

OutputTarget LookAtOutput(const std::string& path) {
    OutputTarget target;
    target.path = path;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        target.missing = errno == ENOENT;
        return target;
    }
    if (S_ISLNK(info.st_mode)) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved != nullptr) {
            target.path = resolved;
            std::free(resolved);
        }
        if (::stat(target.path.c_str(), &info) != 0) {
            return target;  // a link to nothing
        }
    }
    target.exists = true;
    target.folder = S_ISDIR(info.st_mode);
    target.regular = S_ISREG(info.st_mode);
    target.mode = info.st_mode & 07777;
    return target;
}

std::string PartNameBeside(const std::string& target, unsigned attempt) {
    std::size_t slash = target.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.size() > 200) {
        name.resize(200);
    }
    static std::atomic<unsigned> counter{0};
    auto stamp = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    unsigned long long mixed = (stamp * 0x9E3779B97F4A7C15ull) ^
                               (static_cast<unsigned long long>(::getpid()) << 20) ^
                               (counter.fetch_add(1) * 0x100000001B3ull) ^ attempt;
    char suffix[17];
    std::snprintf(suffix, sizeof(suffix), "%016llx", mixed);
    return folder + "." + name + "." + std::string(suffix, 8) + "~";
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

int WriteWhole(int fd, const char* data, std::size_t size, std::uint64_t& written) {
    while (size > 0) {
        ssize_t count = ::write(fd, data, size);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data += count;
        size -= static_cast<std::size_t>(count);
        written += static_cast<std::uint64_t>(count);
    }
    return 0;
}

int CopyData(int from, int to) {
    // Only devices, pipes and links to another file system take this way.
    auto buffer = std::make_unique_for_overwrite<char[]>(kCopyBufferSize);
    for (off_t at = 0;;) {
        ssize_t count = ::pread(from, buffer.get(), kCopyBufferSize, at);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (count == 0) {
            return 0;
        }
        at += count;
        std::uint64_t copied = 0;
        if (int reason = WriteWhole(to, buffer.get(), static_cast<std::size_t>(count), copied);
            reason != 0) {
            return reason;
        }
    }
}

int LinkUnnamed(int fd, const std::string& path) {
    // Linking the descriptor itself (AT_EMPTY_PATH, open to its opener
    // since Linux 6.10) spares the walk through /proc that older kernels
    // need.
    static std::atomic<bool> direct{true};
    if (direct.load(std::memory_order_relaxed)) {
        if (::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) {
            return 0;
        }
        if (errno != ENOENT && errno != EPERM && errno != EINVAL) {
            return errno;
        }
        direct.store(false, std::memory_order_relaxed);
    }
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0
                                                                                            : errno;
}

int ReplaceByName(int fd, const std::string& target) {
    for (unsigned attempt = 0; attempt <= 100; ++attempt) {
        std::string part = PartNameBeside(target, attempt);
        if (int linked = LinkUnnamed(fd, part); linked != 0) {
            if (linked == EEXIST) {
                continue;
            }
            if (linked != EXDEV) {
                return linked;
            }
            // A link's target on another file system: the bytes are copied
            // into a new file beside it instead.
            if (int copied = CopyBeside(fd, target, part); copied != 0) {
                return copied;
            }
        }
        if (::rename(part.c_str(), target.c_str()) == 0) {
            return 0;
        }
        int reason = errno;
        ::unlink(part.c_str());
        return reason;
    }
    return EEXIST;
}

int MoveIntoPlace(const std::string& from, const std::string& target) {
    if (::rename(from.c_str(), target.c_str()) == 0) {
        return 0;
    }
    if (errno != EXDEV) {
        return errno;
    }
    int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    std::string part;
    int reason = CopyBeside(fd, target, part);
    ::close(fd);
    if (reason == 0 && ::rename(part.c_str(), target.c_str()) != 0) {
        reason = errno;
        ::unlink(part.c_str());
    }
    if (reason == 0) {
        ::unlink(from.c_str());
    }
    return reason;
}

}  // namespace ketrova
