#include "text/text_writer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/conversion_error.hpp"
#include "text/numbers.hpp"

namespace ketrova {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

TextWriter::TextWriter(std::string path, Mode mode) : path_(std::move(path)) {
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    switch (mode) {
        case Mode::Replace:
            // Not O_TRUNC: ext4 forces a write-back of a file that was
            // emptied and written again (half the time of converting into
            // an existing output). The old content is overwritten and cut
            // to the new length when the file closes.
            break;
        case Mode::Append:
            flags |= O_APPEND;
            break;
        case Mode::Scratch:
            if (path_.empty()) {
                throw ConversionError("", 0,
                                      "no scratch file: the private temporary folder cannot be "
                                      "used (see $TMPDIR)");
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
    struct stat info {};
    cutAtClose_ = mode == Mode::Replace && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) &&
                  info.st_size > 0;
    buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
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
    if (cutAtClose_) {
        // What was written before the failure stays, and nothing older.
        (void)::ftruncate(fd_, static_cast<off_t>(written_));
    }
    ::close(fd_);
}

void TextWriter::WriteAll(const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t count = ::write(fd_, data, size);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw ConversionError(path_, 0, SystemReason("cannot write", errno));
        }
        data += count;
        size -= static_cast<std::size_t>(count);
        written_ += static_cast<std::uint64_t>(count);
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
    if (text.size() > kBufferSize) {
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
    int fd = fd_;
    try {
        Flush();
        if (cutAtClose_ && ::ftruncate(fd_, static_cast<off_t>(written_)) != 0) {
            throw ConversionError(path_, 0, SystemReason("cannot write", errno));
        }
    } catch (...) {
        if (cutAtClose_) {
            (void)::ftruncate(fd, static_cast<off_t>(written_));
        }
        ::close(fd);
        fd_ = -1;
        throw;
    }
    fd_ = -1;
    if (::close(fd) != 0) {
        throw ConversionError(path_, 0, SystemReason("cannot write", errno));
    }
}

}  // namespace ketrova
