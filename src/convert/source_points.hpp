#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "system/gdal_plugin.hpp"

namespace ketrova {

// The control points of a TIC or RSF file in GDAL's terms (pixel = image
// column, line = image row, counted downward), in file order; `lastLine`
// gets the line the file ends at, for messages. A record cut short is a
// ConversionError.
//
// RSF: every row after the header line, labelled as the file labels it;
// an empty file is an error.
std::vector<GroundControlPoint> ReadRsfPoints(const std::string& path,
                                              std::int64_t* lastLine = nullptr);
// TIC: every line, numbered from 1; the image y (minus the row) turned
// into the row.
std::vector<GroundControlPoint> ReadTicPoints(const std::string& path,
                                              std::int64_t* lastLine = nullptr);

}  // namespace ketrova
