#include "reproject/points_points.hpp"

#include <string>

#include "core/conversion_error.hpp"
#include "formats/qgis_points.hpp"
#include "reproject/system_pair.hpp"
#include "reproject/system_text.hpp"
#include "system/gdal_plugin.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

namespace {

// The new system's "#CRS:" text, or "" with the reason where there is none
// to be had (a preset of the geodetic database, which GDAL does not know,
// or no GDAL).
std::string NewSystemWkt(std::string_view outputSystem, std::string& why) {
    if (IsPresetSystem(outputSystem)) {
        why = "a preset system has no WKT here";
        return {};
    }
    const GdalPlugin* gdal = Gdal(&why);
    if (gdal == nullptr) {
        return {};
    }
    return gdal->SystemToWkt(SystemDefinition(outputSystem), true, why);
}

}  // namespace

void ConvertPointsToPoints(ConversionJob& job, const ConversionOptions& options) {
    CheckSystems(job, options);
    SystemObjects systems(job, options);
    QgisPointsFile file = ReadQgisPoints(job.SrcPath);
    for (QgisPoint& point : file.points) {
        try {
            ConvertMapPair(job, systems, options, point.mapX, point.mapY);
        } catch (const ConversionError& error) {
            throw ConversionError(job.SrcPath, point.line, error.Description());
        }
    }
    std::string why;
    std::string wkt = NewSystemWkt(options.OutputSystem, why);
    TextWriter out(job.DstPath);
    if (!wkt.empty()) {
        out.Put("#CRS: ").PutLine(wkt);
    }
    out.PutLine("mapX,mapY,sourceX,sourceY,enable,dX,dY,residual");
    for (const QgisPoint& point : file.points) {
        out.Put(QgisNumber(point.mapX)).Put(',').Put(QgisNumber(point.mapY)).Put(',');
        out.Put(QgisNumber(point.sourceX)).Put(',').Put(QgisNumber(point.sourceY));
        out.PutLine(",1,0,0,0");
    }
    out.Close();
    if (wkt.empty()) {
        job.Warn(job.DstPath + ": no #CRS line for the new system: " + why);
    }
    if (file.disabled > 0) {
        job.Warn(job.SrcPath + ": " + std::to_string(file.disabled) +
                 " disabled point(s) left out");
    }
}

}  // namespace ketrova
