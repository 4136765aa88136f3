#pragma once

#include <string>
#include <string_view>

namespace ketrova {

// The pair table as the command line's help shows it: a line a pair,
// grouped by source type, with the options the pair reads and "batch"
// where it runs over a folder.
std::string PairHelpLines();

// Why no row takes a pair, for the command line: the extension in small
// letters when a row would take that, else what the source can become.
std::string NoConversionReason(std::string_view srcType, std::string_view dstExt,
                               std::string_view dstBase);

}  // namespace ketrova
