#include "formats/landsat_crs.hpp"

#include <cmath>
#include <string>

#include "core/conversion_error.hpp"
#include "text/numbers.hpp"

namespace ketrova {

namespace {

const LandsatValue* EitherKey(const LandsatKeys& keys, std::string_view a, std::string_view b) {
    const LandsatValue* value = keys.Find(a);
    return value != nullptr ? value : keys.Find(b);
}

[[noreturn]] void Unknown(const LandsatKeys& keys, const LandsatValue& value,
                          std::string_view what) {
    throw ConversionError(keys.File(), value.line,
                          "no coordinate system for " + value.key + " = \"" + value.text + "\" (" +
                              std::string(what) + "); --no-prj leaves it out");
}

std::string Datum(const LandsatKeys& keys) {
    const LandsatValue* datum = EitherKey(keys, "DATUM", "REFERENCE_DATUM");
    if (datum != nullptr) {
        return datum->text;
    }
    // USGS products are on WGS 84 unless they say otherwise; an ellipsoid
    // alone that is not WGS 84's does not say which datum.
    const LandsatValue* ellipsoid = EitherKey(keys, "ELLIPSOID", "REFERENCE_ELLIPSOID");
    return ellipsoid == nullptr || ellipsoid->text == "WGS84" ? "WGS84"
                                                              : "unnamed on " + ellipsoid->text;
}

CrsDefinition Utm(const LandsatKeys& keys) {
    const LandsatValue* zoneValue = EitherKey(keys, "UTM_ZONE", "ZONE_NUMBER");
    if (zoneValue == nullptr) {
        throw ConversionError(keys.File(), 0,
                              "missing UTM_ZONE: MAP_PROJECTION is UTM but no zone is given");
    }
    const double zoneNumber = keys.Number(*zoneValue);
    const int zone = static_cast<int>(std::abs(zoneNumber));
    if (zoneNumber != std::trunc(zoneNumber) || zone < 1 || zone > 60) {
        Unknown(keys, *zoneValue, "a UTM zone is 1 to 60");
    }
    const bool south = zoneNumber < 0;
    const std::string datum = Datum(keys);
    if (datum == "WGS84" || datum == "WGS 84") {
        return {(south ? 32700 : 32600) + zone, {}};
    }
    if (datum == "GDA94" && zone >= 46 && zone <= 59) {
        return {28300 + zone, {}};
    }
    if (datum == "NAD83" && !south && zone <= 23) {
        return {26900 + zone, {}};
    }
    if (datum == "NAD27" && !south && zone <= 22) {
        return {26700 + zone, {}};
    }
    const LandsatValue* datumValue = EitherKey(keys, "DATUM", "REFERENCE_DATUM");
    Unknown(keys, datumValue != nullptr ? *datumValue : *zoneValue,
            "UTM zone " + PlainNumber(zoneNumber) + " on datum " + datum);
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

CrsDefinition PolarStereographic(const LandsatKeys& keys) {
    const double trueScale = NeedNumber(keys, "TRUE_SCALE_LAT");
    const double pole = NeedNumber(keys, "VERTICAL_LON_FROM_POLE");
    const double falseEasting = NeedNumber(keys, "FALSE_EASTING");
    const double falseNorthing = NeedNumber(keys, "FALSE_NORTHING");
    if (Datum(keys) != "WGS84") {
        Unknown(keys, *keys.Find("MAP_PROJECTION"), "polar stereographic on datum " + Datum(keys));
    }
    return {0, "+proj=stere +lat_0=" + std::string(trueScale < 0 ? "-90" : "90") +
                   " +lat_ts=" + PlainNumber(trueScale) + " +lon_0=" + PlainNumber(pole) +
                   " +x_0=" + PlainNumber(falseEasting) + " +y_0=" + PlainNumber(falseNorthing) +
                   " +datum=WGS84 +units=m +no_defs +type=crs"};
}

}  // namespace

std::optional<CrsDefinition> LandsatCrs(const LandsatKeys& keys) {
    const LandsatValue* projection = keys.Find("MAP_PROJECTION");
    if (projection == nullptr) {
        return std::nullopt;
    }
    if (projection->text == "UTM") {
        return Utm(keys);
    }
    if (projection->text == "PS") {
        return PolarStereographic(keys);
    }
    Unknown(keys, *projection, "only UTM and PS are known");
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
