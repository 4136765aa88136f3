#pragma once

#include <string>

namespace ketrova {

// The geodetic database that comes with the program, found beside the
// running program without any environment variable: the installed layout
// (bin/ketrova with share/ketrova/geocalc.dat) first, then the build tree,
// which keeps a copy beside its programs. When neither exists, the
// installed path, so that the error names where it was looked for; "" when
// the program's own folder is unknown.
std::string DefaultGeoCalcDbPath();

// The window's program, ketrova-gui, beside the running one.
std::string WindowProgramPath();

// The README of an installed program (bin/ketrova with
// share/doc/ketrova/README.md); "" when the program does not run from an
// install that has one.
std::string InstalledReadmePath();

}  // namespace ketrova
