#pragma once

#include <array>
#include <string_view>

namespace ketrova {

// OziExplorer's names for datums and projections and what PROJ calls them.
// The datums' ellipsoids and shifts are those of GDAL's ozi_datum.csv and
// ozi_ellips.csv (OziExplorer's own list, which GDAL's MAP driver reads
// with its author's leave), so that GDAL places our points where we do.
struct OziDatum {
    std::string_view name;
    std::string_view proj;  // +ellps or +a/+rf, and +towgs84 where not WGS 84
    double a;               // the ellipsoid, to know a datum by
    double rf;
    double dx, dy, dz;
    std::string_view wktDatum;  // the EPSG datum's name in WKT1, for a system stating no shift
};

inline constexpr auto kOziDatums = std::to_array<OziDatum>({
    {"WGS 84", "+datum=WGS84", 6378137.0, 298.257223563, 0, 0, 0, "WGS_1984"},
    {"NAD83", "+datum=NAD83", 6378137.0, 298.257222101, 0, 0, 0, "North_American_Datum_1983"},
    {"Pulkovo 1942 (1)", "+ellps=krass +towgs84=28,-130,-95", 6378245.0, 298.3, 28, -130, -95,
     "Pulkovo_1942"},
    {"Pulkovo 1942 (2)", "+ellps=krass +towgs84=28,-130,-95", 6378245.0, 298.3, 28, -130, -95, ""},
    {"NAD27 CONUS", "+ellps=clrk66 +towgs84=-8,160,176", 6378206.4, 294.9786982, -8, 160, 176, ""},
    {"NAD27 Central", "+ellps=clrk66 +towgs84=0,125,194", 6378206.4, 294.9786982, 0, 125, 194, ""},
    {"European 1950", "+ellps=intl +towgs84=-87,-98,-121", 6378388.0, 297.0, -87, -98, -121,
     "European_Datum_1950"},
    {"Ord Srvy Grt Britn", "+ellps=airy +towgs84=375,-111,431", 6377563.396, 299.3249646, 375, -111,
     431, "Ordnance_Survey_of_Great_Britain_1936"},
});

// Which "Projection Setup" fields a projection takes (latitude of origin,
// central meridian, scale, false easting and northing, standard parallels).
enum class OziProjection {
    LatLon,
    Mercator,
    TransverseMercator,
    Utm,
    LambertConic,
    AlbersEqualArea,
};

struct OziProjectionName {
    std::string_view name;
    OziProjection kind;
    std::string_view proj;  // PROJ's name of it
};

inline constexpr auto kOziProjections = std::to_array<OziProjectionName>({
    {"Latitude/Longitude", OziProjection::LatLon, "longlat"},
    {"Mercator", OziProjection::Mercator, "merc"},
    {"Transverse Mercator", OziProjection::TransverseMercator, "tmerc"},
    {"(UTM) Universal Transverse Mercator", OziProjection::Utm, "utm"},
    {"Lambert Conformal Conic", OziProjection::LambertConic, "lcc"},
    {"Albers Equal Area", OziProjection::AlbersEqualArea, "aea"},
});

}  // namespace ketrova
