#pragma once

#include <string>
#include <vector>

namespace ketrova {

// One control point as GDAL takes it: pixel column and line of the image,
// X and Y of the map.
struct GroundControlPoint {
    std::string id;
    double pixel = 0;
    double line = 0;
    double x = 0;
    double y = 0;
};

// The GDAL functions the conversions need, given by the plugin module
// (src/plugins/gdal), which alone links libgdal. GDAL brings well over a
// hundred libraries with it: only the conversions that use it load it, and
// a machine without it runs every other conversion. Every function reports
// a failure by returning false (or "") with `error` set; none throws.
struct GdalPlugin {
    int version = 0;  // kGdalPluginVersion of the module that made the table

    // A MapInfo CoordSys clause as GDAL's OSR reads it, written as ESRI WKT
    // (the form GDAL writes into .prj files) or as OGC WKT.
    std::string (*CoordSysToEsriWkt)(const std::string& coordSys, std::string& error) = nullptr;
    std::string (*CoordSysToWkt)(const std::string& coordSys, std::string& error) = nullptr;

    // GDALGCPsToGeoTransform with approximation allowed: the least-squares
    // affine fit of the points, six terms in GDAL's order. False when the
    // points give none (fewer than three, or all on one line).
    bool (*FitGeoTransform)(const std::vector<GroundControlPoint>& points, double transform[6],
                            std::string& error) = nullptr;
};

// Raised whenever the table changes shape, so that a module from another
// build is refused rather than called wrongly.
inline constexpr int kGdalPluginVersion = 1;

// The name of the function the module exports: const GdalPlugin* (void).
inline constexpr const char* kGdalPluginEntry = "ketrova_gdal_plugin";

// The table, loaded on first use from the module beside the program (the
// build tree) or in ../lib/ketrova (an install); null when it cannot be
// loaded, and `reason` then says why.
const GdalPlugin* Gdal(std::string* reason = nullptr);

}  // namespace ketrova
