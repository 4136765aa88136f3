#include "formats/metadata_text.hpp"

#include <algorithm>

#include <filesystem>

#include "system/file_probe.hpp"
#include "text/text_edit.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

namespace {

constexpr std::string_view kValueEquals = "Value =  ";

[[noreturn]] void EndedEarly(const TextReader& reader) {
    // The end of the file is where its last line ended.
    reader.Fail(reader.Line() > 1 ? reader.Line() - 1 : 1, "input past end of file");
}

}  // namespace

std::string CleanLine(std::string_view line, CleaningRules rules) {
    // Lines never hold a line feed here: the reader ends a line at a lone LF
    // too, which is what the old LF to CR LF replacement was for.
    std::string text(line);
    std::ranges::replace(text, '(', ' ');
    if (rules.dropValueAndQuotes) {
        ReplaceAll(text, kValueEquals, "");
        std::erase(text, '"');
    }
    if (rules.blankEquals) {
        std::ranges::replace(text, '=', ' ');
    }
    return text;
}

void WriteCleanCopy(const std::string& source, const std::string& scratch, CleaningRules rules) {
    TextReader reader(source);
    WriteCleanCopy(reader, scratch, rules);
}

void WriteCleanCopy(TextReader& reader, const std::string& scratch, CleaningRules rules) {
    const std::string& source = reader.Path();
    reader.Rewind();
    if (SameFile(source, scratch)) {
        throw ConversionError(scratch, 0, "the scratch file is the source file");
    }
    TextWriter copy(scratch, TextWriter::Mode::Scratch);
    std::string line;
    while (reader.ReadLine(line)) {
        copy.PutLine(CleanLine(line, rules));
    }
    copy.Close();
}

void SkipLines(TextReader& reader, int count) {
    std::string dropped;
    for (int i = 0; i < count; ++i) {
        if (!reader.ReadLine(dropped)) {
            EndedEarly(reader);
        }
    }
}

std::string NextLine(TextReader& reader) {
    std::string line;
    if (!reader.ReadLine(line)) {
        EndedEarly(reader);
    }
    return line;
}

}  // namespace ketrova
