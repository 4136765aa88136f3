#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/conversion_error.hpp"

namespace ketrova {

// A read that failed (EIO) or a file cut short while it was read: never
// taken for the end of the file, nor for a field that did not parse, by
// readers that forgive those.
class ReadFailure : public ConversionError {
  public:
    using ConversionError::ConversionError;
};

// No line or field grows beyond this: a longer one is an error, not a
// reason to grow memory without bound.
inline constexpr std::size_t kLongestLine = std::size_t{64} << 20;

struct PlainText;

// A field read into a target of any kind: a number when the unquoted field
// reads as one, text otherwise.
struct AnyField {
    bool isNumber = false;
    double number = 0;
    std::string text;  // for a number, its PlainNumber text
};

// One source file read byte for byte, by whole lines and by free fields
// over the same position, so a whole-line read after some fields returns
// what is left of the current line. Lines end at CR LF, a lone CR or a lone
// LF. Every failure is a ConversionError naming the file and the line.
class TextReader {
  public:
    explicit TextReader(std::string path);
    // Text made as it is read, named `path` in errors: `feed` fills at most
    // `room` bytes at `buffer` and returns how many, 0 at the end. Such a
    // reader cannot Rewind.
    using Feed = std::function<std::size_t(char* buffer, std::size_t room)>;
    TextReader(std::string path, Feed feed);
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    const std::string& Path() const { return path_; }
    // Back to the first byte of the same open file: a source read twice is
    // never opened by its name again (a file replaced in between would give
    // a mix of two).
    void Rewind();
    // 1-based line of the next byte to be read.
    std::int64_t Line() const { return line_; }

    bool AtEnd() { return Peek() < 0; }
    // The next line without its line end; false at the end of the file.
    bool ReadLine(std::string& line);
    // The same as a view, into the read buffer when the line lies whole in
    // it and into `storage` otherwise; valid until the next read.
    bool ReadLineView(std::string_view& line, std::string& storage);
    // The same without keeping the line: only whether it was empty.
    bool SkipLine(bool& empty);
    // Reads to the end of the file and counts the lines that hold
    // something other than blanks and tabs.
    std::int64_t CountContentLines();
    // Skips blanks, tabs and whole line ends: records of the control-point
    // tables never begin on a blank line.
    void SkipBlankLines();

    // Free fields. Lenient number targets read a field that is not a number
    // as its leading number (0 for a word); strict ones refuse it.
    double ReadNumber();
    std::int64_t ReadInteger();
    // With `plain`, also the number's PlainNumber text when the field
    // spells it (see ScanLeadingNumber).
    double ReadStrictNumber(PlainText* plain = nullptr);
    std::string ReadText();
    AnyField ReadAny();
    // The same into a field whose text keeps its storage; on a failure the
    // field is left as it was.
    void ReadAny(AnyField& field);
    // `count` fields that are all short decimals (see ScanShortDecimal)
    // lying whole in the buffer, read as ReadAny would read them: their
    // values, and their PlainNumber texts where they spell them. False, and
    // nothing read, when they are not: then read them one by one. Without
    // `texts`, only the values.
    bool ReadShortDecimals(std::size_t count, double* values, PlainText* texts);

    [[noreturn]] void Fail(std::int64_t line, std::string description) const;

  private:
    int Peek() {
        if (pos_ == end_ && !Fill()) {
            return -1;
        }
        return static_cast<unsigned char>(buffer_[pos_]);
    }
    int Get() {
        int c = Peek();
        if (c >= 0) {
            ++pos_;
        }
        return c;
    }
    bool Fill();
    // Inline: every record of a table ends with one.
    void ConsumeLineEnd() {
        if (Get() == '\r' && Peek() == '\n') {
            Get();
        }
        ++line_;
    }
    void SkipBlanks();
    void FinishField();
    void BeginField();
    // Quoted text, or unquoted text up to a blank, comma or line end.
    std::string_view ReadToken(bool& quoted);
    void ReadRestOfField(std::string& text);
    double CheckedValue(double value, std::string_view token) const;
    void CheckLength(std::size_t length) const;

    std::string path_;
    int fd_ = -1;
    Feed feed_;
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    // Bytes read so far and the size at opening: a file that ends before
    // that size was cut short under the reader.
    std::uint64_t offset_ = 0;
    std::uint64_t size_ = 0;
    std::int64_t line_ = 1;
    std::int64_t fieldLine_ = 1;
    std::string token_;
};

// A field's text fit for an error message: quoted, cut short, control
// characters escaped.
std::string QuoteForMessage(std::string_view text);

}  // namespace ketrova
