#include "text/text_reader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "core/conversion_error.hpp"
#include "text/numbers.hpp"

namespace ketrova {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

bool IsBlank(int c) {
    return c == ' ' || c == '\t';
}
bool IsLineEnd(int c) {
    return c == '\r' || c == '\n';
}
// Blank, tab, comma and the line ends, looked up: the token scan runs over
// nearly every byte of a table.
constexpr auto kTokenEnds = [] {
    std::array<bool, 256> ends{};
    for (unsigned char c : {' ', ',', '\t', '\r', '\n'}) {
        ends[c] = true;
    }
    return ends;
}();
bool IsTokenEnd(char c) {
    return kTokenEnds[static_cast<unsigned char>(c)];
}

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

void TextReader::ConsumeLineEnd() {
    if (Get() == '\r' && Peek() == '\n') {
        Get();
    }
    ++line_;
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

void TextReader::SkipBlanks() {
    // Runs of padding are common in grids: step over them in the buffer.
    do {
        while (pos_ != end_ && IsBlank(buffer_[pos_])) {
            ++pos_;
        }
    } while (pos_ == end_ && Fill());
}

void TextReader::BeginField() {
    SkipBlanks();
    fieldLine_ = line_;
    if (Peek() < 0) {
        // A file that ends with a line end has no line after it: the end is
        // on the last line. The buffer still holds the file's last bytes.
        bool endsWithLineEnd = end_ > 0 && IsLineEnd(buffer_[end_ - 1]);
        Fail(endsWithLineEnd ? line_ - 1 : line_, "input past end of file");
    }
}

void TextReader::FinishField() {
    SkipBlanks();
    int c = Peek();
    if (c == ',') {
        Get();
    } else if (IsLineEnd(c)) {
        ConsumeLineEnd();
    }
}

std::string_view TextReader::ReadToken(bool& quoted) {
    quoted = Peek() == '"';
    if (quoted) {
        Get();
        token_.clear();
        for (int c = Peek(); c >= 0 && c != '"' && !IsLineEnd(c); c = Peek()) {
            token_.push_back(static_cast<char>(Get()));
            if (pos_ == end_) {
                CheckLength(token_.size());
            }
        }
        if (Peek() == '"') {
            Get();
        }
        return token_;
    }
    // Most tokens lie whole inside the buffer: hand them out in place. The
    // view lasts until the buffer is next filled.
    const char* begin = buffer_.get() + pos_;
    const char* stop = buffer_.get() + end_;
    const char* p = begin;
    while (p != stop && !IsTokenEnd(*p)) {
        ++p;
    }
    pos_ += static_cast<std::size_t>(p - begin);
    if (p != stop) {
        return {begin, static_cast<std::size_t>(p - begin)};
    }
    token_.assign(begin, p);
    for (int c = Peek(); c >= 0 && !IsTokenEnd(static_cast<char>(c)); c = Peek()) {
        token_.push_back(static_cast<char>(Get()));
        if (pos_ == end_) {
            CheckLength(token_.size());
        }
    }
    return token_;
}

void TextReader::ReadRestOfField(std::string& text) {
    for (int c = Peek(); c >= 0 && c != ',' && !IsLineEnd(c); c = Peek()) {
        text.push_back(static_cast<char>(Get()));
        if (pos_ == end_) {
            CheckLength(text.size());
        }
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.pop_back();
    }
}

double TextReader::CheckedValue(double value, std::string_view token) const {
    if (!std::isfinite(value)) {
        Fail(fieldLine_, "number out of range: " + QuoteForMessage(token));
    }
    return value;
}

double TextReader::ReadNumber() {
    BeginField();
    bool quoted = false;
    std::string_view token = ReadToken(quoted);
    double value = CheckedValue(LeadingNumber(token), token);
    FinishField();
    return value;
}

std::int64_t TextReader::ReadInteger() {
    BeginField();
    bool quoted = false;
    std::string_view token = ReadToken(quoted);
    std::int64_t result = 0;
    if (!ToInteger(LeadingNumber(token), result)) {
        Fail(fieldLine_, "number out of range: " + QuoteForMessage(token));
    }
    FinishField();
    return result;
}

double TextReader::ReadStrictNumber(PlainText* plain) {
    BeginField();
    // Most fields are short decimals lying whole in the buffer: read them
    // in the one pass over their bytes.
    double value = 0;
    const char* stop = buffer_.get() + end_;
    const char* end = ScanShortDecimal(buffer_.get() + pos_, stop, value, plain);
    if (end != nullptr && end != stop && IsTokenEnd(*end)) {
        pos_ = static_cast<std::size_t>(end - buffer_.get());
        FinishField();
        return value;
    }
    bool quoted = false;
    std::string_view token = ReadToken(quoted);
    LeadingNumberScan scan = ScanLeadingNumber(token, plain);
    if (!scan.found) {
        Fail(fieldLine_, "not a number: " + QuoteForMessage(token));
    }
    value = CheckedValue(scan.value, token);
    FinishField();
    return value;
}

std::string TextReader::ReadText() {
    BeginField();
    bool quoted = false;
    std::string text(ReadToken(quoted));
    if (!quoted) {
        ReadRestOfField(text);
    }
    FinishField();
    return text;
}

AnyField TextReader::ReadAny() {
    AnyField field;
    ReadAny(field);
    return field;
}

void TextReader::ReadAny(AnyField& field) {
    BeginField();
    // A short decimal lying whole in the buffer is a number whose
    // PlainNumber text comes from its own digits: no formatting, and this
    // runs over every field of a grid pass.
    double value = 0;
    PlainText plain;
    const char* stop = buffer_.get() + end_;
    const char* end = ScanShortDecimal(buffer_.get() + pos_, stop, value, &plain);
    if (end != nullptr && end != stop && IsTokenEnd(*end)) {
        pos_ = static_cast<std::size_t>(end - buffer_.get());
        field.isNumber = true;
        field.number = value;
        if (plain.size != 0) {
            field.text.assign(plain.View());
        } else {
            field.text = PlainNumber(value);
        }
        FinishField();
        return;
    }
    bool quoted = false;
    std::string_view token = ReadToken(quoted);
    std::string text(token);
    bool isNumber = false;
    double number = 0;
    if (!quoted && IsDecimalNumber(token)) {
        number = CheckedValue(LeadingNumber(token), token);
        isNumber = true;
        text = PlainNumber(number);
    } else if (!quoted) {
        ReadRestOfField(text);
    }
    FinishField();
    field.isNumber = isNumber;
    field.number = number;
    field.text = std::move(text);
}

bool TextReader::ReadShortDecimals(std::size_t count, double* values, PlainText* texts) {
    const char* base = buffer_.get();
    const char* p = base + pos_;
    const char* stop = base + end_;
    std::int64_t line = line_;
    std::int64_t fieldLine = line_;
    for (std::size_t i = 0; i < count; ++i) {
        while (p != stop && IsBlank(*p)) {
            ++p;
        }
        fieldLine = line;
        const char* end =
            ScanShortDecimal(p, stop, values[i], texts != nullptr ? &texts[i] : nullptr);
        if (end == nullptr || end == stop || !IsTokenEnd(*end)) {
            return false;
        }
        // What FinishField does, as long as it stays in the buffer.
        p = end;
        while (p != stop && IsBlank(*p)) {
            ++p;
        }
        if (p == stop) {
            return false;
        }
        if (*p == ',') {
            ++p;
        } else if (*p == '\n') {
            ++p;
            ++line;
        } else if (*p == '\r') {
            if (p + 1 == stop) {
                return false;  // an LF may follow in the next fill
            }
            p += p[1] == '\n' ? 2 : 1;
            ++line;
        }
    }
    pos_ = static_cast<std::size_t>(p - base);
    line_ = line;
    fieldLine_ = fieldLine;
    return true;
}

std::string QuoteForMessage(std::string_view text) {
    constexpr std::size_t kLongest = 40;
    std::string quoted = "'";
    for (std::size_t i = 0; i < text.size() && i < kLongest; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            static const char kHex[] = "0123456789ABCDEF";
            quoted += "\\x";
            quoted += kHex[c >> 4];
            quoted += kHex[c & 15];
        } else {
            quoted += static_cast<char>(c);
        }
    }
    if (text.size() > kLongest) {
        quoted += "...";
    }
    quoted += "'";
    return quoted;
}

}  // namespace ketrova
