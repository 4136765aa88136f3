#include "convert/control_point_outputs.hpp"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "convert/control_point_set.hpp"
#include "convert/ogr_output.hpp"
#include "core/conversion_error.hpp"
#include "formats/control_points.hpp"
#include "formats/qgis_points.hpp"
#include "system/file_probe.hpp"
#include "system/files_beside.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

namespace {

std::vector<GroundControlPoint> AsGcps(const ControlPointSet& set) {
    std::vector<GroundControlPoint> gcps;
    for (const ControlPoint& point : set.points) {
        gcps.push_back({point.label, point.column, point.row, point.mapX, point.mapY});
    }
    return gcps;
}

struct Residual {
    double dx = 0;
    double dy = 0;
};

// As QGIS reports them: each map point taken back through the inverse of
// the affine fit, its distance from the point's own pixel, in pixels.
std::vector<Residual> Residuals(const ConversionJob& job, const ControlPointSet& set) {
    std::vector<Residual> residuals(set.points.size());
    if (set.points.size() < 3) {
        return residuals;
    }
    const GdalPlugin& gdal = NeedGdal(job.SrcPath);
    double t[6];
    std::string error;
    if (!gdal.FitGeoTransform(AsGcps(set), t, error)) {
        return residuals;
    }
    double determinant = t[1] * t[5] - t[2] * t[4];
    if (determinant == 0 || !std::isfinite(determinant)) {
        return residuals;
    }
    for (std::size_t i = 0; i < set.points.size(); ++i) {
        const ControlPoint& point = set.points[i];
        double x = point.mapX - t[0];
        double y = point.mapY - t[3];
        double column = (t[5] * x - t[2] * y) / determinant;
        double row = (-t[4] * x + t[1] * y) / determinant;
        residuals[i] = {column - point.column, row - point.row};
    }
    return residuals;
}

// A CSV field, quoted where it holds a comma, a quote or a line end.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

// A MapInfo label: double quotes cannot stand in it.
std::string TabLabel(const std::string& label, std::size_t number) {
    std::string text = label.empty() ? "Pt " + std::to_string(number) : label;
    for (char& c : text) {
        c = c == '"' ? '\'' : c;
    }
    return text;
}

constexpr std::array<std::string_view, 8> kImageExtensions = {"tif", "tiff", "jpg", "jpeg",
                                                              "png", "bmp",  "gif", "jp2"};

// The image of the source's name beside it, in any letter case.
std::optional<std::string> ImageBeside(const ConversionJob& job) {
    for (std::string_view extension : kImageExtensions) {
        if (std::optional<std::string> found =
                FindInAnyCase(job.SrcDir + job.SrcBase + ".", extension)) {
            return found;
        }
    }
    return std::nullopt;
}

bool IsAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

}  // namespace

void ConvertToQgisPoints(ConversionJob& job, const ConversionOptions&) {
    ControlPointSet set = ReadControlPointSet(job);
    std::string system = SystemOf(job, set);
    std::string wkt;
    if (!system.empty()) {
        std::string error;
        wkt = NeedGdal(job.SrcPath).SystemToWkt(system, true, error);
        if (wkt.empty()) {
            throw ConversionError(job.SrcPath, 0, error);
        }
    }
    std::vector<Residual> residuals = Residuals(job, set);
    TextWriter points(job.DstPath);
    if (!wkt.empty()) {
        points.Put("#CRS: ").PutLine(wkt);
    }
    points.PutLine("mapX,mapY,sourceX,sourceY,enable,dX,dY,residual");
    for (std::size_t i = 0; i < set.points.size(); ++i) {
        const ControlPoint& point = set.points[i];
        const Residual& r = residuals[i];
        points.Put(QgisNumber(point.mapX)).Put(',').Put(QgisNumber(point.mapY)).Put(',');
        points.Put(QgisNumber(point.column)).Put(',').Put(QgisNumber(-point.row)).Put(",1,");
        points.Put(QgisNumber(r.dx)).Put(',').Put(QgisNumber(r.dy)).Put(',');
        points.PutLine(QgisNumber(std::hypot(r.dx, r.dy)));
    }
    points.Close();
}

void ConvertToPointCsv(ConversionJob& job, const ConversionOptions&) {
    ControlPointSet set = ReadControlPointSet(job);
    TextWriter csv(job.DstPath);
    csv.PutLine("label,image_x,image_y,map_x,map_y");
    for (const ControlPoint& point : set.points) {
        csv.Put(CsvField(point.label)).Put(',').Put(ExactNumber(point.column)).Put(',');
        csv.Put(ExactNumber(point.row)).Put(',').Put(ExactNumber(point.mapX)).Put(',');
        csv.PutLine(ExactNumber(point.mapY));
    }
    csv.Close();
}

void ConvertToMapInfoTab(ConversionJob& job, const ConversionOptions&) {
    ControlPointSet set = ReadControlPointSet(job);
    std::string system = SystemOf(job, set);
    std::string coordSys = set.coordSys;
    if (coordSys.empty() && !system.empty()) {
        std::string error;
        coordSys = NeedGdal(job.SrcPath).SystemToCoordSys(system, error);
        if (coordSys.empty()) {
            throw ConversionError(job.SrcPath, 0, error);
        }
    }
    std::string image = set.image;
    if (image.empty()) {
        std::optional<std::string> beside = ImageBeside(job);
        image = beside ? beside->substr(job.SrcDir.size()) : job.DstBase + ".tif";
        if (!beside) {
            job.Warn("no image of the source's name beside it; the registration names " +
                     QuoteNameForMessage(image));
        }
    }
    TextWriter tab(job.DstPath);
    tab.PutLine("!table").PutLine("!version 300").PutLine("!charset WindowsLatin1").EndLine();
    tab.PutLine("Definition Table");
    tab.Put("  File \"").Put(image).PutLine("\"");
    tab.PutLine("  Type \"RASTER\"");
    for (std::size_t i = 0; i < set.points.size(); ++i) {
        const ControlPoint& point = set.points[i];
        tab.Put("  (").Put(ExactNumber(point.mapX)).Put(',').Put(ExactNumber(point.mapY));
        tab.Put(") (").Put(ExactNumber(point.column)).Put(',').Put(ExactNumber(point.row));
        tab.Put(") Label \"").Put(TabLabel(point.label, i + 1)).Put('"');
        tab.PutLine(i + 1 < set.points.size() ? "," : "");
    }
    if (!coordSys.empty()) {
        // OSR gives the clause without its keyword.
        tab.Put(coordSys.starts_with("CoordSys") ? "  " : "  CoordSys ").PutLine(coordSys);
    }
    tab.Close();
}

void ConvertToGcpVrt(ConversionJob& job, const ConversionOptions&) {
    ControlPointSet set = ReadControlPointSet(job);
    std::string image;
    if (!set.image.empty()) {
        image = IsAbsolute(set.image) ? set.image : job.SrcDir + set.image;
        if (!FileExists(image)) {
            throw ConversionError(job.SrcPath, 0,
                                  "the registered image " + QuoteNameForMessage(image) +
                                      " is not there; the virtual raster needs it");
        }
    } else {
        std::optional<std::string> beside = ImageBeside(job);
        if (!beside) {
            throw ConversionError(job.SrcPath, 0,
                                  "no image " + QuoteNameForMessage(job.SrcDir + job.SrcBase) +
                                      ".tif (or .jpg, .png, ...) beside the source; the virtual "
                                      "raster needs it");
        }
        image = *beside;
    }
    std::string system = SystemOf(job, set);
    const GdalPlugin& gdal = NeedGdal(job.DstPath);
    std::vector<GroundControlPoint> gcps = AsGcps(set);
    WriteFilesBeside(job.DstPath, {".vrt"}, [&](const std::string& partPath, std::string& error) {
        return gdal.WriteGcpVrt(image, gcps, system, partPath, error);
    });
}

void ConvertToPointLayer(ConversionJob& job, const ConversionOptions&) {
    ControlPointSet set = ReadControlPointSet(job);
    FeatureLayer layer;
    layer.system = SystemOf(job, set);
    layer.geometry = FeatureGeometry::Point;
    layer.fields = {
        {"label", FieldKind::Text}, {"column", FieldKind::Real}, {"row", FieldKind::Real}};
    for (const ControlPoint& point : set.points) {
        layer.features.push_back(
            {{{{point.mapX, point.mapY}}},
             {point.label, ExactNumber(point.column), ExactNumber(point.row)}});
    }
    WriteOgrLayer(job, layer);
}

void ConvertPointsToTic(ConversionJob& job, const ConversionOptions&) {
    ControlPointSet set = ReadControlPointSet(job);
    TextWriter tic(job.DstPath);
    for (const ControlPoint& point : set.points) {
        WriteTicLine(tic, point.column, -point.row, point.mapX, point.mapY);
    }
    tic.Close();
}

void ConvertPointsToRsf(ConversionJob& job, const ConversionOptions&) {
    ControlPointSet set = ReadControlPointSet(job);
    TextWriter rsf(job.DstPath);
    WriteRsfHeader(rsf, static_cast<std::int64_t>(set.points.size()));
    std::int64_t number = 0;
    for (const ControlPoint& point : set.points) {
        WriteRsfRow(rsf, ++number, point.row, point.column, point.mapY, point.mapX);
    }
    rsf.Close();
}

}  // namespace ketrova
