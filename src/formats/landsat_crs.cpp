#include "formats/landsat_crs.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "text/numbers.hpp"

namespace ketrova {

namespace {

// The names archives give latitude and longitude as a map projection.
constexpr std::array<std::string_view, 5> kGeographicNames = {"EQR", "GEO", "GEOGRAPHIC", "LATLONG",
                                                              "LAT_LONG"};

const LandsatValue* EitherKey(const LandsatKeys& keys, std::string_view a, std::string_view b) {
    const LandsatValue* value = keys.Find(a);
    return value != nullptr ? value : keys.Find(b);
}

ConversionError Unnamed(const LandsatKeys& keys, const LandsatValue& value, std::string_view what) {
    return {keys.File(), value.line,
            "no coordinate system for " + value.key + " = \"" + value.text + "\" (" +
                std::string(what) + ")"};
}

std::string Datum(const LandsatKeys& keys) {
    const LandsatValue* datum = EitherKey(keys, "DATUM", "REFERENCE_DATUM");
    if (datum != nullptr) {
        return datum->text == "WGS 84" ? "WGS84" : datum->text;
    }
    // USGS products are on WGS 84 unless they say otherwise; an ellipsoid
    // alone that is not WGS 84's does not say which datum.
    const LandsatValue* ellipsoid = EitherKey(keys, "ELLIPSOID", "REFERENCE_ELLIPSOID");
    return ellipsoid == nullptr || ellipsoid->text == "WGS84" ? "WGS84"
                                                              : "unnamed on " + ellipsoid->text;
}

// The value the system cannot be named for: the datum where the file gives
// one, else the projection.
const LandsatValue& DatumOrProjection(const LandsatKeys& keys) {
    const LandsatValue* datum = EitherKey(keys, "DATUM", "REFERENCE_DATUM");
    return datum != nullptr ? *datum : *keys.Find("MAP_PROJECTION");
}

LandsatSystem Utm(const LandsatKeys& keys) {
    const LandsatValue* zoneValue = EitherKey(keys, "UTM_ZONE", "ZONE_NUMBER");
    if (zoneValue == nullptr) {
        throw ConversionError(keys.File(), 0,
                              "missing UTM_ZONE: MAP_PROJECTION is UTM but no zone is given");
    }
    const double zoneNumber = keys.Number(*zoneValue);
    const int zone = static_cast<int>(std::abs(zoneNumber));
    if (zoneNumber != std::trunc(zoneNumber) || zone < 1 || zone > 60) {
        throw Unnamed(keys, *zoneValue, "a UTM zone is 1 to 60");
    }
    const bool south = zoneNumber < 0;
    const std::string datum = Datum(keys);
    if (datum == "WGS84") {
        return {CrsDefinition{(south ? 32700 : 32600) + zone, {}}, std::nullopt};
    }
    if (datum == "GDA94" && zone >= 46 && zone <= 59) {
        return {CrsDefinition{28300 + zone, {}}, std::nullopt};
    }
    if (datum == "NAD83" && !south && zone <= 23) {
        return {CrsDefinition{26900 + zone, {}}, std::nullopt};
    }
    if (datum == "NAD27" && !south && zone <= 22) {
        return {CrsDefinition{26700 + zone, {}}, std::nullopt};
    }
    const LandsatValue* datumValue = EitherKey(keys, "DATUM", "REFERENCE_DATUM");
    return {std::nullopt, Unnamed(keys, datumValue != nullptr ? *datumValue : *zoneValue,
                                  "UTM zone " + PlainNumber(zoneNumber) + " on datum " + datum)};
}

double NeedNumber(const LandsatKeys& keys, std::string_view key) {
    const LandsatValue* value = keys.Find(key);
    if (value == nullptr) {
        throw ConversionError(keys.File(), 0,
                              "missing " + std::string(key) +
                                  ": MAP_PROJECTION is PS but its parameters are not all given");
    }
    return keys.Number(*value);
}

// The registered polar systems with the parameters Landsat products use.
struct PolarSystem {
    double trueScale;
    double pole;
    int epsg;
};
constexpr std::array<PolarSystem, 3> kPolarSystems = {{
    {-71, 0, 3031},   // Antarctic Polar Stereographic
    {71, 0, 3995},    // Arctic Polar Stereographic
    {70, -45, 3413},  // NSIDC Sea Ice Polar Stereographic North
}};

LandsatSystem PolarStereographic(const LandsatKeys& keys) {
    const double trueScale = NeedNumber(keys, "TRUE_SCALE_LAT");
    const double pole = NeedNumber(keys, "VERTICAL_LON_FROM_POLE");
    const double falseEasting = NeedNumber(keys, "FALSE_EASTING");
    const double falseNorthing = NeedNumber(keys, "FALSE_NORTHING");
    const std::string datum = Datum(keys);
    if (datum != "WGS84") {
        return {std::nullopt,
                Unnamed(keys, DatumOrProjection(keys), "polar stereographic on datum " + datum)};
    }
    if (falseEasting == 0 && falseNorthing == 0) {
        for (const PolarSystem& system : kPolarSystems) {
            if (system.trueScale == trueScale && system.pole == pole) {
                return {CrsDefinition{system.epsg, {}}, std::nullopt};
            }
        }
    }
    return {CrsDefinition{0, "+proj=stere +lat_0=" + std::string(trueScale < 0 ? "-90" : "90") +
                                 " +lat_ts=" + PlainNumber(trueScale) + " +lon_0=" +
                                 PlainNumber(pole) + " +x_0=" + PlainNumber(falseEasting) +
                                 " +y_0=" + PlainNumber(falseNorthing) +
                                 " +datum=WGS84 +units=m +no_defs +type=crs"},
            std::nullopt};
}

LandsatSystem Geographic(const LandsatKeys& keys) {
    const std::string datum = Datum(keys);
    constexpr std::array<std::pair<std::string_view, int>, 4> kDatums = {{
        {"WGS84", 4326},
        {"NAD83", 4269},
        {"NAD27", 4267},
        {"GDA94", 4283},
    }};
    for (const auto& [name, epsg] : kDatums) {
        if (datum == name) {
            return {CrsDefinition{epsg, {}}, std::nullopt};
        }
    }
    return {std::nullopt,
            Unnamed(keys, DatumOrProjection(keys), "latitude and longitude on datum " + datum)};
}

}  // namespace

bool NamesGeographicSystem(const LandsatKeys& keys) {
    const LandsatValue* projection = keys.Find("MAP_PROJECTION");
    return projection != nullptr && std::find(kGeographicNames.begin(), kGeographicNames.end(),
                                              projection->text) != kGeographicNames.end();
}

LandsatSystem ReadLandsatSystem(const LandsatKeys& keys) {
    const LandsatValue* projection = keys.Find("MAP_PROJECTION");
    if (projection == nullptr) {
        return {};
    }
    if (projection->text == "UTM") {
        return Utm(keys);
    }
    if (projection->text == "PS") {
        return PolarStereographic(keys);
    }
    if (NamesGeographicSystem(keys)) {
        return Geographic(keys);
    }
    return {std::nullopt,
            Unnamed(keys, *projection, "only UTM, PS and latitude and longitude are known")};
}

std::optional<CrsDefinition> LandsatCrs(const LandsatKeys& keys) {
    LandsatSystem system = ReadLandsatSystem(keys);
    if (system.unnamed) {
        throw *system.unnamed;
    }
    return system.crs;
}

StatedCrs LandsatStatedCrs(const LandsatKeys& keys) {
    std::optional<CrsDefinition> crs = LandsatCrs(keys);
    if (!crs) {
        return {};
    }
    return {CrsForm::UserInput,
            crs->epsg != 0 ? "EPSG:" + std::to_string(crs->epsg) : crs->projString};
}

}  // namespace ketrova
