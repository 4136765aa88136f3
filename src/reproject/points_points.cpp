#include "reproject/points_points.hpp"

#include <string>

#include "core/conversion_error.hpp"
#include "formats/qgis_points.hpp"
#include "reproject/crs_pair.hpp"
#include "reproject/crs_source.hpp"
#include "reproject/crs_text.hpp"
#include "system/gdal_plugin.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

namespace {

// The new system's "#CRS:" text, or "" with the reason where there is none
// to be had (a preset of the geodetic database, which GDAL does not know,
// or no GDAL).
std::string NewSystemWkt(std::string_view outputSystem, std::string& why) {
    if (IsPresetCrs(outputSystem)) {
        why = "a preset system has no WKT here";
        return {};
    }
    const GdalPlugin* gdal = Gdal(&why);
    if (gdal == nullptr) {
        return {};
    }
    return gdal->CrsToWkt(CrsDefinitionText(outputSystem), true, why);
}

}  // namespace

void ConvertPointsToPoints(ConversionJob& job, const ConversionOptions& given) {
    Registration file = ReadQgisPoints(job.SrcPath);
    const ConversionOptions options = WithStatedInput(job, given, file.crs);
    CheckCrsPair(job, options);
    CrsObjects systems(job, options);
    // Disabled points move too: they stay in the file, disabled.
    for (ControlPoint& point : file.points) {
        try {
            ConvertMapPair(job, systems, options, point.mapX, point.mapY);
        } catch (const ConversionError& error) {
            throw ConversionError(job.SrcPath, point.line, error.Description());
        }
    }
    std::string why;
    std::string wkt = NewSystemWkt(options.OutputSystem, why);
    TextWriter out(job.DstPath);
    WriteQgisPoints(out, file.points, wkt, {});
    out.Close();
    if (wkt.empty()) {
        job.Warn(job.DstPath + ": no #CRS line for the new system: " + why);
    }
}

}  // namespace ketrova
