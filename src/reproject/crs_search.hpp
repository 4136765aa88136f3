#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ketrova {

struct FoundCrs {
    std::string code;  // "EPSG:28412", as --in-sys takes it
    std::string name;  // "Pulkovo 1942 / Gauss-Kruger zone 12"
};

// The coordinate systems of PROJ's database (deprecated ones left out)
// whose names hold `text`, capitals and small letters alike, in the
// database's order. A ConversionError (no file) when PROJ cannot be loaded.
std::vector<FoundCrs> SearchCrs(std::string_view text);

// Why PROJ takes `text` for no coordinate system (see CrsDefinitionText):
// "unknown coordinate system 'TEXT': reason"; "" when it does. For a
// choice in the window, before any database is connected.
std::string CrsTextProblem(std::string_view text);

// Whether `name` holds `text`, ASCII letters compared without case.
bool NameHolds(std::string_view name, std::string_view text);

}  // namespace ketrova
