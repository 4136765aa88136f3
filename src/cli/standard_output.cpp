#include "cli/standard_output.hpp"

#include <unistd.h>

#include <cerrno>
#include <ostream>

#include "cli/convert_command.hpp"
#include "core/conversion_error.hpp"

namespace ketrova {

int PrintOnStandardOutput(std::string_view text, std::ostream& errors, int status) {
    // The system's calls, not a stream: a stream's buffer would hold the
    // failure until exit, where nobody hears of it.
    while (!text.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            errors << "ketrova: standard output: "
                   << SystemReason("cannot write", written < 0 ? errno : EIO) << '\n';
            return kExitConversionError;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return status;
}

}  // namespace ketrova
