#pragma once

#include <iosfwd>
#include <string>

namespace ketrova {

// `ketrova info FILE [--json]`: what the source holds, as plain text or as
// one JSON document on `out`; an unreadable file is exit 1 with the usual
// message on `errors`.
int RunInfo(const std::string& path, bool json, std::ostream& out, std::ostream& errors);

}  // namespace ketrova
