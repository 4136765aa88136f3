#pragma once

#include <optional>

#include "core/conversion_error.hpp"
#include "formats/landsat_keys.hpp"
#include "formats/prj_file.hpp"
#include "formats/registration.hpp"

namespace ketrova {

// What a Landsat metadata file says of its coordinate system.
struct LandsatSystem {
    // UTM on WGS 84 (EPSG:326nn, or 327nn for a negative zone number,
    // Geoscience Australia's way of saying south; USGS keeps southern scenes
    // in the north zone with negative northings, and so do we), on GDA94
    // (the MGA zone, EPSG:283nn), on NAD83 or NAD27; polar stereographic
    // from its parameters (EPSG:3031 for the Antarctic one); geographic
    // latitude and longitude on the stated datum (EPSG:4326 on WGS 84).
    std::optional<CrsDefinition> crs;
    // Why there is none although the file names a projection: one, or a
    // datum under it, that this program cannot name. The scene is still
    // placed in the file's own map units; only its .prj cannot be written.
    std::optional<ConversionError> unnamed;
};

// None when the file names no map projection. A projection whose own
// values are missing or wrong (UTM without its zone, a zone beyond 1 to 60,
// polar stereographic without its parameters) is a ConversionError naming
// the file and the key: the file is damaged, not merely unknown to us.
LandsatSystem ReadLandsatSystem(const LandsatKeys& keys);

// The same, with a system that cannot be named a ConversionError.
std::optional<CrsDefinition> LandsatCrs(const LandsatKeys& keys);

// The same as the registration model states a system: "EPSG:n" or the PROJ
// string; none when the file names none.
StatedCrs LandsatStatedCrs(const LandsatKeys& keys);

// Whether MAP_PROJECTION names latitude and longitude ("EQR", "GEO",
// "GEOGRAPHIC", ...), as some national archives write it: the cell sizes
// are then degrees, and the corners may be given only as latitude and
// longitude.
bool NamesGeographicSystem(const LandsatKeys& keys);

}  // namespace ketrova
