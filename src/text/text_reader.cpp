#include "text/text_reader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/conversion_error.hpp"
#include "text/field_chars.hpp"

namespace ketrova {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

TextReader::TextReader(std::string path) : path_(std::move(path)) {
    // Non-blocking so that a named pipe cannot hold the open up; anything
    // but a regular file is refused before a byte is read.
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) {
        throw ConversionError(path_, 0, SystemReason("cannot open for reading", errno));
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        int reason = S_ISDIR(info.st_mode) ? EISDIR : 0;
        ::close(fd_);
        fd_ = -1;
        throw ConversionError(path_, 0,
                              reason != 0 ? SystemReason("cannot open for reading", reason)
                                          : "cannot open for reading: not a regular file");
    }
    // A regular file reads the same without O_NONBLOCK; it is cleared only
    // if a file system ever answers EAGAIN (Fill), sparing two calls a file.
    size_ = static_cast<std::uint64_t>(info.st_size);
    buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
}

TextReader::TextReader(std::string path, Feed feed)
    : path_(std::move(path)),
      feed_(std::move(feed)),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

TextReader::~TextReader() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool TextReader::Fill() {
    if (feed_) {
        // At the end the buffer keeps the last bytes, as after a read.
        std::size_t count = feed_(buffer_.get(), kBufferSize);
        if (count == 0) {
            return false;
        }
        pos_ = 0;
        end_ = count;
        offset_ += count;
        return true;
    }
    for (;;) {
        ssize_t count = ::read(fd_, buffer_.get(), kBufferSize);
        if (count > 0) {
            pos_ = 0;
            end_ = static_cast<std::size_t>(count);
            offset_ += static_cast<std::uint64_t>(count);
            return true;
        }
        if (count == 0) {
            if (offset_ < size_) {
                throw ReadFailure(path_, line_,
                                  "cannot read: the file was cut short while it was read");
            }
            return false;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            int flags = ::fcntl(fd_, F_GETFL);
            if (flags >= 0 && (flags & O_NONBLOCK) != 0 &&
                ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) == 0) {
                continue;
            }
        }
        if (errno != EINTR) {
            throw ReadFailure(path_, line_, SystemReason("cannot read", errno));
        }
    }
}

void TextReader::Rewind() {
    if (feed_) {
        throw ReadFailure(path_, 0, "cannot read again: the text was made as it was read");
    }
    if (::lseek(fd_, 0, SEEK_SET) != 0) {
        throw ReadFailure(path_, 0, SystemReason("cannot read", errno));
    }
    pos_ = end_ = 0;
    offset_ = 0;
    line_ = fieldLine_ = 1;
}

void TextReader::CheckLength(std::size_t length) const {
    if (length > kLongestLine) {
        throw ReadFailure(path_, line_, "line longer than 64 MiB");
    }
}

void TextReader::Fail(std::int64_t line, std::string description) const {
    throw ConversionError(path_, line, std::move(description));
}

bool TextReader::ReadLine(std::string& line) {
    line.clear();
    if (Peek() < 0) {
        return false;
    }
    for (;;) {
        if (pos_ == end_ && !Fill()) {
            return true;  // last line without a line end
        }
        const char* begin = buffer_.get() + pos_;
        const char* stop = buffer_.get() + end_;
        const char* p = begin;
        while (p != stop && *p != '\r' && *p != '\n') {
            ++p;
        }
        line.append(begin, p);
        CheckLength(line.size());
        pos_ += static_cast<std::size_t>(p - begin);
        if (p != stop) {
            ConsumeLineEnd();
            return true;
        }
    }
}

bool TextReader::ReadLineView(std::string_view& line, std::string& storage) {
    if (Peek() < 0) {
        return false;
    }
    const char* begin = buffer_.get() + pos_;
    const char* stop = buffer_.get() + end_;
    // Line end to line end with memchr, as in CountContentLines.
    const char* lf = static_cast<const char*>(std::memchr(begin, '\n', stop - begin));
    const char* limit = lf != nullptr ? lf : stop;
    const char* cr = static_cast<const char*>(std::memchr(begin, '\r', limit - begin));
    const char* p = cr != nullptr ? cr : limit;
    // A CR that is the buffer's last byte may have its LF in the next
    // fill, which would move the bytes under the view: copied instead.
    if (p != stop && (*p == '\n' || p + 1 != stop)) {
        line = {begin, static_cast<std::size_t>(p - begin)};
        pos_ += static_cast<std::size_t>(p - begin);
        pos_ += *p == '\r' && p[1] == '\n' ? 2 : 1;
        ++line_;
        return true;
    }
    ReadLine(storage);
    line = storage;
    return true;
}

bool TextReader::SkipLine(bool& empty) {
    if (Peek() < 0) {
        return false;
    }
    std::size_t length = 0;
    for (;;) {
        if (pos_ == end_ && !Fill()) {
            empty = length == 0;
            return true;
        }
        const char* begin = buffer_.get() + pos_;
        const char* stop = buffer_.get() + end_;
        const char* p = begin;
        while (p != stop && *p != '\r' && *p != '\n') {
            ++p;
        }
        length += static_cast<std::size_t>(p - begin);
        CheckLength(length);
        pos_ += static_cast<std::size_t>(p - begin);
        if (p != stop) {
            ConsumeLineEnd();
            empty = length == 0;
            return true;
        }
    }
}

std::int64_t TextReader::CountContentLines() {
    // This pass runs over every byte of large tables, so it hops from line
    // end to line end with memchr and looks closer only at a line that does
    // not begin with content. A line end split across two buffer fills is
    // carried over in `afterCr`.
    std::int64_t count = 0;
    bool inContentLine = false;
    bool afterCr = false;
    while (pos_ != end_ || Fill()) {
        const char* p = buffer_.get() + pos_;
        const char* stop = buffer_.get() + end_;
        while (p != stop) {
            if (afterCr && *p == '\n') {
                ++p;
                afterCr = false;
                continue;
            }
            afterCr = false;
            if (!inContentLine) {
                while (p != stop && (*p == ' ' || *p == '\t')) {
                    ++p;
                }
                if (p == stop) {
                    break;
                }
                inContentLine = *p != '\r' && *p != '\n';
            }
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', stop - p));
            const char* limit = lf != nullptr ? lf : stop;
            const char* cr = static_cast<const char*>(std::memchr(p, '\r', limit - p));
            const char* lineEnd = cr != nullptr ? cr : lf;
            if (lineEnd == nullptr) {
                p = stop;
                break;
            }
            count += inContentLine;
            inContentLine = false;
            ++line_;
            afterCr = *lineEnd == '\r';
            p = lineEnd + 1;
        }
        pos_ = end_;
    }
    return count + inContentLine;
}

void TextReader::SkipBlankLines() {
    // Called before every field of a control-point table: stays in the
    // buffer for all but a line end that may continue in the next fill.
    do {
        while (pos_ != end_) {
            char c = buffer_[pos_];
            if (IsBlank(c)) {
                ++pos_;
            } else if (c == '\n') {
                ++pos_;
                ++line_;
            } else if (c == '\r') {
                ConsumeLineEnd();
            } else {
                return;
            }
        }
    } while (Fill());
}

}  // namespace ketrova
