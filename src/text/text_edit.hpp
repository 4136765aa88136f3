#pragma once

#include <string>
#include <string_view>

namespace ketrova {

// Replaces every occurrence of `from`, left to right, capitals and small
// letters told apart; what was put in is not looked at again.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);

// The text without the blanks, tabs and line ends at its two ends.
std::string_view TrimBlanks(std::string_view text);

}  // namespace ketrova
