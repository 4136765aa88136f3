#pragma once

#include <string>

#include "formats/registration.hpp"

namespace ketrova {

// The system a source states, as text that OSR and PROJ take; "" when it
// states none. A TAB's CoordSys clause becomes WKT through GDAL; a .points
// "#CRS:" or a .prj is kept as it stands once GDAL has read it, so that a
// system GDAL cannot read stops the run rather than being dropped from an
// output. That is a ConversionError against `file`.
std::string CrsUserInput(const StatedCrs& crs, const std::string& file);

// The same system as WKT (WKT2 when asked, else WKT1), for what only shows
// it: "" with `note` saying why when there is none to be had.
std::string CrsWkt(const StatedCrs& crs, bool wkt2, std::string& note);

// How a message names a system: the name a WKT gives it, else its text.
std::string CrsShownName(const std::string& text);

// The name of a stated system, given its WKT ("" when none was had). GDAL
// calls what it reads from a MapInfo clause "unnamed": the clause names it
// then.
std::string StatedCrsName(const StatedCrs& crs, const std::string& wkt);

// MapInfo's CoordSys clause for a system (given as CrsUserInput gives it),
// made by GDAL's OSR; "" with `why` when there is none to be had, or when
// the clause would place the points elsewhere: MapInfo's projections cannot
// hold every system's parameters, and OSR then writes a clause without
// them (EPSG:3035's has no false easting or northing), which no reader
// could tell from the system it names.
std::string CoordSysFor(const std::string& crs, std::string& why);

// A longitude and latitude a footprint or a geographic system can hold:
// finite, the longitude within ±540 degrees (a ring made continuous across
// 180 degrees may pass ±180), the latitude within ±90.
bool IsGeographicPosition(double longitude, double latitude);

// Every enabled point's map position where the system `crs` (as
// CrsUserInput gives it; "" none) can place it: finite, and for a
// geographic system a position IsGeographicPosition takes, for a projected
// one a position that its projection takes back to such a one. Else a
// ConversionError against `file` at the point's line, naming the value:
// GDAL, asked to reproject such a point, may not come back.
void CheckMapPositions(const Registration& registration, const std::string& crs,
                       const std::string& file);

// Whether the system (as CrsUserInput gives it) is a local one, on no
// datum of the Earth: a MapInfo NonEarth registration's.
bool IsLocalCrs(const std::string& crs);

// The system in a .prj file beside `path` (its name with the last extension
// replaced by .prj, in any letter case); none when there is no such file.
StatedCrs CrsOfPrjBeside(const std::string& path);

}  // namespace ketrova
