#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/registration.hpp"

namespace ketrova {

class TextReader;
class TextWriter;

// How a MapInfo registration is read beyond its plain reading.
struct TabReading {
    // The first conversions' rule: a line holding any of the words
    // "version", "table", "charset", "Definition", "File", "Type",
    // "CoordSys" or "Units" anywhere (a point's label too) is no point line.
    bool dropLinesWithHeaderWords = false;
    // Given each point's row "X,Y,px,py" as read, as those conversions
    // left it in the scratch file.
    std::function<void(std::string_view row)> pointRow;
};

// A MapInfo raster registration: every control point in file order (pixel
// positions as MapInfo writes them, which is GDAL's corner convention), the
// image of its File line and its CoordSys clause. A table without a Type
// line is taken as a registration; one whose Type is not RASTER, a file
// without a control point or a point whose numbers cannot be read is a
// ConversionError at its line.
Registration ReadTabRegistration(const std::string& path, const TabReading& reading = {});

// A CoordSys line's clause: the line without its blanks around, a Units
// clause on the same line kept.
std::string CoordSysClause(std::string_view line);

// A point line begins with a parenthesis, after blanks.
bool IsControlPointLine(std::string_view line);

// The point's four numbers joined by commas, blanks and name removed.
std::string PointRowText(std::string_view line);

// A row must hold four complete finite numbers; a ConversionError otherwise,
// quoting the line as read.
void CheckPointRow(const TextReader& tab, std::int64_t line, std::string_view row,
                   std::string_view asRead);

// A registration written as MapInfo writes one: the image, Type "RASTER",
// the points with their labels ("Pt n" for none), every number exact, and
// the CoordSys clause when there is one.
void WriteTabRegistration(TextWriter& tab, const std::vector<ControlPoint>& points,
                          const std::string& image, const std::string& coordSys);

}  // namespace ketrova
