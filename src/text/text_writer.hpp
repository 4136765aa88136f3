#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ketrova {

struct PlainText;

// One destination file, written whole and buffered. Every line ends with
// CR LF. What was written before a failure stays in the file: the buffer
// is flushed when the writer goes out of scope, also during an error.
class TextWriter {
  public:
    enum class Mode {
        Replace,  // create, or replace the content of an existing file
        Append,
        // A scratch file: whatever stands at the path is removed and a new
        // file made in its place, never through a symbolic link. (Emptying
        // a file in place also costs a forced write-back on ext4.)
        Scratch,
    };

    explicit TextWriter(std::string path, Mode mode = Mode::Replace);
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    const std::string& Path() const { return path_; }

    TextWriter& Put(std::string_view text);
    TextWriter& Put(char c);
    TextWriter& PutPlain(double value);
    // The value's PlainNumber text as read with it, or formatted when none.
    TextWriter& PutPlain(double value, const PlainText& text);
    TextWriter& PutStr(double value);
    TextWriter& PutPrint(double value);
    TextWriter& PutInteger(std::int64_t value);
    TextWriter& EndLine() { return Put("\r\n"); }
    TextWriter& PutLine(std::string_view text) { return Put(text).EndLine(); }

    // Flushes and closes; a failure to write is a ConversionError.
    void Close();

  private:
    void Flush();
    void WriteAll(const char* data, std::size_t size);
    char* Room(std::size_t size);

    std::string path_;
    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    // A replaced regular file is cut to what was written when it closes,
    // rather than emptied when it opens (see the constructor).
    bool cutAtClose_ = false;
    std::uint64_t written_ = 0;
};

}  // namespace ketrova
