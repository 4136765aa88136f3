#pragma once

#include <string>
#include <string_view>

namespace ketrova {

// What PROJ is given for a system typed into --in-sys or --out-sys (or the
// window's lists) that is no preset: "EPSG:28412", a PROJ string, WKT, a
// name from PROJ's database, or "@FILE" for a file holding WKT or a PROJ
// string (a .prj). A PROJ string without "+type=crs" gets it, as PROJ
// would otherwise take it for an operation, not a system. Blanks around
// the text are dropped. A file that cannot be read is a ConversionError
// naming it.
std::string CrsDefinitionText(std::string_view given);

// True for the 23 Gauss-Krüger zones and the three Albers entries.
bool IsPresetCrs(std::string_view name);

}  // namespace ketrova
