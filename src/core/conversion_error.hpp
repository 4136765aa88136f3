#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace ketrova {

// What stops a run: the file it concerns, the 1-based line when known
// (0 when not), and a plain description. The readers and writers raise it,
// so it lives with them at the bottom of the stack.
class ConversionError : public std::runtime_error {
  public:
    ConversionError(std::string file, std::int64_t line, std::string description);

    const std::string& File() const { return file_; }
    std::int64_t Line() const { return line_; }
    const std::string& Description() const { return description_; }

  private:
    std::string file_;
    std::int64_t line_;
    std::string description_;
};

// Runs `step`, whose reads go through a scratch copy of a source. An error
// it raises against the copy is raised again against the source, at the
// line `sourceLine` gives for the copy's line: the copy is internal, and
// the user knows the source.
template <class Step, class LineMap>
decltype(auto) ReportAgainstSource(const std::string& copy, const std::string& source,
                                   LineMap&& sourceLine, Step&& step) {
    try {
        return std::forward<Step>(step)();
    } catch (const ConversionError& error) {
        if (error.File() != copy) {
            throw;
        }
        throw ConversionError(source, error.Line() > 0 ? sourceLine(error.Line()) : 0,
                              error.Description());
    }
}
// A file name fit for a one-line message: as it is when plain; quoted with
// single quotes when it holds a blank, a quote, a backslash or a control
// character, the control characters escaped (a newline as \n, ESC as \x1b).
std::string QuoteNameForMessage(std::string_view name);
// Control characters escaped, nothing quoted.
std::string EscapeForMessage(std::string_view text);

// "cannot open for reading: " and the system's reason for errno.
std::string SystemReason(const char* what, int errorNumber);

}  // namespace ketrova
