#pragma once

#include <optional>

#include "formats/landsat_keys.hpp"
#include "formats/prj_file.hpp"
#include "formats/registration.hpp"

namespace ketrova {

// The coordinate system a Landsat metadata file names: UTM on WGS 84
// (EPSG:326nn, or 327nn for a negative zone number, Geoscience Australia's
// way of saying south; USGS keeps southern scenes in the north zone with
// negative northings, and so do we), on GDA94 (the MGA zone, EPSG:283nn),
// on NAD83 or NAD27; polar stereographic from its parameters. None when the
// file names no map projection; a projection, datum or zone that cannot be
// told is a ConversionError naming the file and the key.
std::optional<CrsDefinition> LandsatCrs(const LandsatKeys& keys);

// The same as the registration model states a system: "EPSG:n" or the PROJ
// string; none when the file names none.
StatedCrs LandsatStatedCrs(const LandsatKeys& keys);

}  // namespace ketrova
