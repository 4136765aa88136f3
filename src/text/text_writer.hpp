#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/output_file.hpp"

namespace ketrova {

struct PlainText;

// One destination file, written whole and buffered. Every line ends with
// CR LF. The file is an OutputFile: how an output is made beside its
// destination and put in place, and the scratch and append kinds, are
// told there.
class TextWriter {
  public:
    using Mode = OutputFile::Kind;

    explicit TextWriter(std::string path, Mode mode = Mode::Replace);
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    const std::string& Path() const { return file_.Path(); }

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
    // Drops what was written: the new file goes and the destination stays
    // as it was (a destination written directly keeps what reached it).
    void Discard();

  private:
    void Flush();
    char* Room(std::size_t size);

    OutputFile file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

}  // namespace ketrova
