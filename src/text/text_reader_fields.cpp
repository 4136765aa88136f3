#include "text/text_reader.hpp"

#include <cmath>
#include <string>

#include "core/conversion_error.hpp"
#include "text/field_chars.hpp"
#include "text/numbers.hpp"

// The free fields of a TextReader: blanks skipped, a comma or a line end
// ends a field, quotes, and the number, text and any-kind targets.
namespace ketrova {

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
