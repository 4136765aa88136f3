#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/conversion_job.hpp"

namespace ketrova {

// One control point of any source: its label, the pixel column and row
// (positive downwards) and the map X and Y.
struct ControlPoint {
    std::string label;
    double column = 0;
    double row = 0;
    double mapX = 0;
    double mapY = 0;
};

struct ControlPointSet {
    std::vector<ControlPoint> points;
    // The source's system: a MapInfo CoordSys clause (a TAB) or what a
    // .points file's "#CRS:" line holds; both "" when it names none.
    std::string coordSys;
    std::string crsText;
    std::string image;  // the TAB's File line; "" for the other sources
};

// The control points of the source at SrcPath by its type: a MapInfo
// registration (TAB), an RSF or TIC table, or a QGIS .points file (NTS).
// TIC records, which carry no label, are numbered from 1, and .points rows
// by their place among the file's points (disabled ones counted). Points a .points file disables
// are left out, and job.Warn says how many.
ControlPointSet ReadControlPointSet(const ConversionJob& job);

// Whether the set names a system at all.
inline bool NamesSystem(const ControlPointSet& set) {
    return !set.coordSys.empty() || !set.crsText.empty();
}

// The set's system in a form OSR takes (WKT from a CoordSys clause), "" when
// it names none; a system GDAL cannot read is a ConversionError.
std::string SystemOf(const ConversionJob& job, const ControlPointSet& set);

}  // namespace ketrova
