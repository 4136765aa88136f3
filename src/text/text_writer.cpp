#include "text/text_writer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/conversion_error.hpp"
#include "text/numbers.hpp"

namespace ketrova {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

// The new file's name: hidden, beside the destination, unique to this
// process, and ending in "~" so that no batch takes it for a source.
std::string PartName(const std::string& finalPath, unsigned attempt) {
    std::size_t slash = finalPath.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : finalPath.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? finalPath : finalPath.substr(slash + 1);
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

// Names an unnamed file (O_TMPFILE) through /proc, which a plain user's
// linkat needs; without /proc the new file is made under a name instead.
bool CanNameUnnamedFiles() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

// Writes all of `data` to `fd`: 0, or the errno of the failure.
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

// Gives an unnamed file a name: 0, or the errno of the failure. Linking
// the descriptor itself (AT_EMPTY_PATH, open to its opener since Linux
// 6.10) spares the walk through /proc that older kernels need.
int LinkUnnamed(int fd, const std::string& path) {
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

// A destination that is a symbolic link is replaced at its target, as
// writing through the link always did. `missing`: nothing at all stands at
// the path, so there is no old file to look at.
std::string FinalPath(const std::string& path, bool& missing) {
    struct stat info {};
    missing = false;
    if (::lstat(path.c_str(), &info) != 0) {
        missing = errno == ENOENT;
        return path;
    }
    if (!S_ISLNK(info.st_mode)) {
        return path;
    }
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return path;
    }
    std::string target(resolved);
    std::free(resolved);
    return target;
}

}  // namespace

TextWriter::TextWriter(std::string path, Mode mode) : path_(std::move(path)) {
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    switch (mode) {
        case Mode::Replace:
            OpenBeside();
            buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
            return;
        case Mode::Append:
            flags |= O_APPEND;
            break;
        case Mode::Scratch:
            if (path_.empty()) {
                throw ConversionError("", 0,
                                      "no scratch file: the private temporary folder cannot be "
                                      "used (see $TMPDIR)");
            }
            if (ReuseScratch()) {
                buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
                return;
            }
            if (::unlink(path_.c_str()) != 0 && errno != ENOENT) {
                throw ConversionError(path_, 0, SystemReason("cannot replace", errno));
            }
            flags |= O_EXCL | O_NOFOLLOW;
            break;
    }
    fd_ = ::open(path_.c_str(), flags, mode == Mode::Scratch ? 0600 : 0666);
    if (fd_ < 0) {
        throw ConversionError(path_, 0, SystemReason("cannot open for writing", errno));
    }
    buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
}

bool TextWriter::ReuseScratch() {
    int fd = ::open(path_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // Asked once: a batch reuses its scratch for every file.
    static const uid_t self = ::getuid();
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1 ||
        info.st_uid != self || (info.st_mode & 077) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    reusing_ = true;
    oldSize_ = static_cast<std::uint64_t>(info.st_size);
    return true;
}

int TextWriter::NameUnnamed(int fd, bool replaceWhenEmpty, const char*& what) {
    what = "cannot put the new file in place";
    int linked = LinkUnnamed(fd, finalPath_);
    if (linked != EEXIST) {
        return linked;
    }
    // The name is taken: by an old file, a link, a folder or a device.
    bool missing = false;
    std::string target = FinalPath(path_, missing);
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0) {
        // A link to nothing, or a file gone meanwhile: the name is replaced.
        return ReplaceByName(fd);
    }
    if (S_ISDIR(old.st_mode)) {
        what = "cannot open for writing";
        return EISDIR;
    }
    if (!S_ISREG(old.st_mode)) {
        return CopyInto(fd, target, what);  // a device or a pipe is written directly
    }
    if (!replaceWhenEmpty && written_ == 0) {
        return 0;  // nothing written over an old file: the old file stays
    }
    // The replaced file keeps its permissions.
    (void)::fchmod(fd, old.st_mode & 07777);
    finalPath_ = target;
    return ReplaceByName(fd);
}

int TextWriter::ReplaceByName(int fd) {
    for (unsigned attempt = 0; attempt <= 100; ++attempt) {
        std::string part = PartName(finalPath_, attempt);
        if (int linked = LinkUnnamed(fd, part); linked != 0) {
            if (linked == EEXIST) {
                continue;
            }
            if (linked != EXDEV) {
                return linked;
            }
            // A link's target on another file system: the bytes are copied
            // into a new file beside it instead.
            int copy =
                ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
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
                return reason;
            }
        }
        if (::rename(part.c_str(), finalPath_.c_str()) == 0) {
            return 0;
        }
        int reason = errno;
        ::unlink(part.c_str());
        return reason;
    }
    return EEXIST;
}

int TextWriter::CopyInto(int fd, const std::string& target, const char*& what) {
    int out = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (out < 0) {
        what = "cannot open for writing";
        return errno;
    }
    what = "cannot write";
    int reason = CopyData(fd, out);
    if (::close(out) != 0 && reason == 0) {
        reason = errno;
    }
    return reason;
}

int TextWriter::CopyData(int from, int to) {
    char* buffer = buffer_.get();
    for (off_t at = 0;;) {
        ssize_t count = ::pread(from, buffer, kBufferSize, at);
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
        if (int reason = WriteWhole(to, buffer, static_cast<std::size_t>(count), copied);
            reason != 0) {
            return reason;
        }
    }
}

void TextWriter::OpenBeside() {
    // Most destinations are new: an unnamed file in the destination's
    // folder, given the name at the end, and only a name found taken then
    // is looked at. Looking first costs a look-up an output, which in a
    // batch waits on the folder's lock that the other workers' creates hold.
    finalPath_ = path_;
    if (CanNameUnnamedFiles()) {
        fd_ = ::open(FolderOf(path_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            unnamed_ = true;
            return;
        }
    }
    OpenBesideLookingFirst();
}

void TextWriter::OpenBesideLookingFirst() {
    bool missing = false;
    finalPath_ = FinalPath(path_, missing);
    struct stat old {};
    bool exists = !missing && ::stat(finalPath_.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        throw ConversionError(path_, 0, SystemReason("cannot open for writing", EISDIR));
    }
    if (exists && !S_ISREG(old.st_mode)) {
        fd_ = ::open(finalPath_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) {
            throw ConversionError(path_, 0, SystemReason("cannot open for writing", errno));
        }
        return;
    }
    for (unsigned attempt = 0;; ++attempt) {
        partPath_ = PartName(finalPath_, attempt);
        fd_ = ::open(partPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     exists ? 0600 : 0666);
        if (fd_ >= 0) {
            break;
        }
        if (errno != EEXIST || attempt == 100) {
            int reason = errno;
            partPath_.clear();
            throw ConversionError(path_, 0, SystemReason("cannot open for writing", reason));
        }
    }
    replacing_ = exists;
    // The replaced file keeps its permissions.
    if (exists) {
        (void)::fchmod(fd_, old.st_mode & 07777);
    }
}

TextWriter::~TextWriter() {
    if (fd_ < 0) {
        return;
    }
    try {
        Flush();
    } catch (const ConversionError&) {
        // Already failing or closing without Close(): the first error is the
        // one to report.
    }
    // Nothing written over an old file: the old file stays.
    Finish(!failed_ && (written_ > 0 || !replacing_), false, false);
}

void TextWriter::Finish(bool keep, bool report, bool replaceWhenEmpty) {
    int fd = fd_;
    fd_ = -1;
    int reason = 0;
    const char* what = "cannot write";
    // What is left of the old scratch beyond the new end goes; a scratch
    // that cannot be cut to length holds a mix and is no scratch at all.
    if (reusing_ && written_ < oldSize_ && ::ftruncate(fd, static_cast<off_t>(written_)) != 0) {
        reason = errno;
        keep = false;
        ::close(fd);
        ::unlink(path_.c_str());
        if (report) {
            throw ConversionError(path_, 0, SystemReason(what, reason));
        }
        return;
    }
    if (unnamed_ && keep) {
        reason = NameUnnamed(fd, replaceWhenEmpty, what);
        keep = reason == 0;
    }
    if (::close(fd) != 0 && keep) {
        reason = errno;
        keep = false;
    }
    if (!partPath_.empty()) {
        if (keep && ::rename(partPath_.c_str(), finalPath_.c_str()) != 0) {
            reason = errno;
            what = "cannot put the new file in place";
            keep = false;
        }
        if (!keep) {
            ::unlink(partPath_.c_str());
        }
        partPath_.clear();
    }
    if (reason != 0 && report) {
        throw ConversionError(path_, 0, SystemReason(what, reason));
    }
}

void TextWriter::WriteAll(const char* data, std::size_t size) {
    if (int reason = WriteWhole(fd_, data, size, written_); reason != 0) {
        failed_ = true;
        throw ConversionError(path_, 0, SystemReason("cannot write", reason));
    }
}

void TextWriter::Flush() {
    std::size_t size = used_;
    used_ = 0;
    WriteAll(buffer_.get(), size);
}

char* TextWriter::Room(std::size_t size) {
    if (kBufferSize - used_ < size) {
        Flush();
    }
    return buffer_.get() + used_;
}

TextWriter& TextWriter::Put(std::string_view text) {
    // A buffer's worth or more goes out as it is, without a copy.
    if (text.size() >= kBufferSize) {
        Flush();
        WriteAll(text.data(), text.size());
        return *this;
    }
    std::memcpy(Room(text.size()), text.data(), text.size());
    used_ += text.size();
    return *this;
}

TextWriter& TextWriter::Put(char c) {
    *Room(1) = c;
    ++used_;
    return *this;
}

TextWriter& TextWriter::PutPlain(double value) {
    char* start = Room(kNumberTextMax);
    used_ += static_cast<std::size_t>(WritePlainNumber(start, value) - start);
    return *this;
}

TextWriter& TextWriter::PutPlain(double value, const PlainText& text) {
    if (text.size == 0) {
        return PutPlain(value);
    }
    // The whole fixed-size text is copied, a few moves instead of a call;
    // only its size counts.
    std::memcpy(Room(sizeof(text.text)), text.text, sizeof(text.text));
    used_ += text.size;
    return *this;
}

TextWriter& TextWriter::PutStr(double value) {
    char* start = Room(kNumberTextMax);
    used_ += static_cast<std::size_t>(WriteStrNumber(start, value) - start);
    return *this;
}

TextWriter& TextWriter::PutPrint(double value) {
    char* start = Room(kNumberTextMax);
    used_ += static_cast<std::size_t>(WritePrintNumber(start, value) - start);
    return *this;
}

TextWriter& TextWriter::PutInteger(std::int64_t value) {
    char* start = Room(kNumberTextMax);
    used_ += static_cast<std::size_t>(WriteInteger(start, value) - start);
    return *this;
}

void TextWriter::Close() {
    if (fd_ < 0) {
        return;
    }
    try {
        Flush();
    } catch (...) {
        Finish(false, false, false);
        throw;
    }
    Finish(true, true, true);
}

void TextWriter::Discard() {
    if (fd_ >= 0) {
        used_ = 0;
        Finish(false, false, false);
    }
}

}  // namespace ketrova
