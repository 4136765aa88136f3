#pragma once

#include <iosfwd>
#include <string>

namespace ketrova {

// `ketrova info FILE [--json]`: what the source holds, as plain text or as
// one JSON document on standard output; an unreadable file, or an output
// that cannot be written, is exit 1 with the usual message on `errors`.
int RunInfo(const std::string& path, bool json, std::ostream& errors);

}  // namespace ketrova
