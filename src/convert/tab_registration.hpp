#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "system/gdal_plugin.hpp"

namespace ketrova {

class TextReader;

// What a MapInfo registration holds, read in one pass: every control point
// in file order (none dropped for its name), the table's type, the image
// it names and its CoordSys clause.
struct TabRegistration {
    std::vector<GroundControlPoint> points;  // pixel = column, line = row, as written
    std::vector<std::int64_t> pointLines;    // the 1-based line of each point
    std::string tableType;                   // the Type line's value, "" when none
    std::string imageFile;                   // the File line's value, "" when none
    std::string coordSys;                    // "CoordSys ..." as written, "" when none
    std::int64_t lastLine = 0;
};

// A point line begins with a parenthesis, after blanks.
bool IsControlPointLine(std::string_view line);

// The point's four numbers joined by commas, blanks and name removed.
std::string PointRowText(std::string_view line);

// A row must hold four complete finite numbers; a ConversionError otherwise.
void CheckPointRow(const TextReader& tab, std::int64_t line, std::string_view row);

// A Type line that names anything but RASTER is a table of records, not a
// registration: a ConversionError at that line saying so.
void RefuseVectorTable(const TextReader& tab, std::int64_t line, std::string_view text);

// The whole registration; a file with no control point, a vector table or
// a point whose numbers cannot be read is a ConversionError.
TabRegistration ReadTabRegistration(const std::string& path);

}  // namespace ketrova
