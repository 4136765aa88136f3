#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/conversion_error.hpp"
#include "text/text_reader.hpp"

namespace ketrova {

// What the cleaning pass changes besides the line ends and "(".
struct CleaningRules {
    bool dropValueAndQuotes = false;  // remove "Value =  ", then every '"'
    bool blankEquals = false;         // every '=' becomes a blank
};

// One line of metadata as the cleaning pass leaves it: every "(" becomes a
// blank, then the rules apply. Replacements run left to right over the
// line as it stood and tell capitals from small letters.
std::string CleanLine(std::string_view line, CleaningRules rules);

// Replaces the scratch file with a cleaned copy of the source, one line for
// every source line, each ended by CR LF. The source is opened first so a
// missing source leaves the scratch file alone, and a scratch path that
// names the source itself is refused: the copy would empty it.
void WriteCleanCopy(const std::string& source, const std::string& scratch, CleaningRules rules);
// The same from a source the conversion already has open: read again from
// its first byte, never opened by its name a second time.
void WriteCleanCopy(TextReader& reader, const std::string& scratch, CleaningRules rules);

// The text tests of the metadata scans: the text occurs exactly; an object
// test also needs a line that is not an END_OBJECT line, which repeats the
// object's name.
inline bool LineHas(std::string_view line, std::string_view text) {
    return line.find(text) != std::string_view::npos;
}
inline bool IsObjectLine(std::string_view line, std::string_view text) {
    return LineHas(line, text) && !LineHas(line, "END_OBJECT");
}

// The characters from position from1 (counting from 1) on, at most count
// of them: a text shorter than the range gives what it has, maybe nothing.
inline std::string_view MidText(std::string_view text, std::size_t from1, std::size_t count) {
    return from1 == 0 || from1 > text.size() ? std::string_view() : text.substr(from1 - 1, count);
}

// Reads and drops whole lines; a file that ends first is an error.
void SkipLines(TextReader& reader, int count);
// The next whole line; a file that ends first is an error.
std::string NextLine(TextReader& reader);

// Runs scan over the cleaned copy. The copy keeps every line where the
// source has it, so a read that fails in it is reported against the source
// at the same line, the file the user knows.
template <class Scan>
auto ScanCleanCopy(const std::string& scratch, const std::string& source, Scan&& scan) {
    TextReader reader(scratch);
    return ReportAgainstSource(
        scratch, source, [](std::int64_t line) { return line; },
        [&]() -> decltype(auto) { return std::forward<Scan>(scan)(reader); });
}

}  // namespace ketrova
