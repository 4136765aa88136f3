#pragma once

#include <iosfwd>
#include <string>

#include "core/conversion_options.hpp"

namespace ketrova {

struct ConvertRequest {
    std::string source;
    std::string destination;
    ConversionOptions options;
    std::string geodbPath;
    std::string batchDir;     // empty: the destination's folder
    std::string scratchPath;  // empty: the private temporary folder's
};

// Exit statuses of `ketrova convert`.
enum ExitStatus : int {
    kExitDone = 0,
    kExitConversionError = 1,
    kExitRefused = 2,  // a usage error, or the selection or the dispatcher said no
    kExitNoConversion = 3,
};

// Chooses SOURCE and DESTINATION as the dialogs would, sets the options and
// presses Begin. Messages go to `errors`; nothing is written elsewhere.
int RunConvert(ConvertRequest request, std::ostream& errors);

}  // namespace ketrova
