#pragma once

#include <iosfwd>
#include <string_view>

namespace ketrova {

// Writes the whole text on standard output, then `status`. A write that
// fails (a full disk, a closed descriptor) is said on `errors` as the
// failure of any output is, "ketrova: standard output: cannot write:
// REASON", and is exit status 1: a listing that did not arrive is no
// success.
int PrintOnStandardOutput(std::string_view text, std::ostream& errors, int status = 0);

}  // namespace ketrova
