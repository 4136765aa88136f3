#include "formats/registration_fit.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/conversion_error.hpp"
#include "system/gdal_plugin.hpp"
#include "text/numbers.hpp"

namespace ketrova {

std::string PointName(const ControlPoint& point, std::size_t index) {
    return point.label.empty() ? "point " + std::to_string(index + 1) : "\"" + point.label + "\"";
}

std::vector<PixelOffset> ResidualOffsets(const std::vector<ControlPoint>& points,
                                         const std::array<double, 6>& t) {
    const double det = t[1] * t[5] - t[2] * t[4];
    std::vector<PixelOffset> offsets;
    offsets.reserve(points.size());
    for (const ControlPoint& point : points) {
        const double dx = point.mapX - t[0];
        const double dy = point.mapY - t[3];
        const double column = (t[5] * dx - t[2] * dy) / det;
        const double row = (-t[4] * dx + t[1] * dy) / det;
        offsets.push_back({column - point.column, row - point.row});
    }
    return offsets;
}

std::vector<double> Residuals(const std::vector<ControlPoint>& points,
                              const std::array<double, 6>& transform) {
    std::vector<double> residuals;
    residuals.reserve(points.size());
    for (const PixelOffset& offset : ResidualOffsets(points, transform)) {
        residuals.push_back(std::hypot(offset.column, offset.row));
    }
    return residuals;
}

namespace {

PointFit FitAsGiven(const std::vector<ControlPoint>& points, const std::string& file,
                    std::int64_t line) {
    if (points.size() < 3) {
        throw ConversionError(file, line,
                              "a fit needs at least three control points; the file has " +
                                  std::to_string(points.size()));
    }
    std::string reason;
    const GdalPlugin* gdal = Gdal(&reason);
    if (gdal == nullptr) {
        throw ConversionError(file, line, "cannot fit the control points: " + reason);
    }
    // GDAL's own struct lives only for this call.
    std::vector<GroundControlPoint> gcps;
    gcps.reserve(points.size());
    for (const ControlPoint& point : points) {
        gcps.push_back({point.label, point.column, point.row, point.mapX, point.mapY});
    }
    PointFit fit;
    std::string error;
    bool made = gdal->FitGeoTransform(gcps, fit.transform.data(), error);
    const std::array<double, 6>& t = fit.transform;
    const double det = t[1] * t[5] - t[2] * t[4];
    if (!made || det == 0 || !std::isfinite(det)) {
        throw ConversionError(file, line,
                              "the control points lie on one line: no affine fit places the "
                              "image by them");
    }
    fit.residuals = Residuals(points, fit.transform);
    double sum = 0;
    for (double residual : fit.residuals) {
        sum += residual * residual;
    }
    fit.rms = std::sqrt(sum / static_cast<double>(fit.residuals.size()));
    return fit;
}

// Longitudes and latitudes whose longitudes straddle 180 degrees: the
// same points with the western ones a turn further east, continuous as
// the outlines are. None when the points are no such thing.
std::optional<std::vector<ControlPoint>> Unwrapped(const std::vector<ControlPoint>& points) {
    double west = 180;
    double east = -180;
    for (const ControlPoint& point : points) {
        if (std::fabs(point.mapX) > 180 || std::fabs(point.mapY) > 90) {
            return std::nullopt;
        }
        west = std::min(west, point.mapX);
        east = std::max(east, point.mapX);
    }
    if (east - west <= 180) {
        return std::nullopt;
    }
    std::vector<ControlPoint> unwrapped = points;
    for (ControlPoint& point : unwrapped) {
        if (point.mapX < 0) {
            point.mapX += 360;
        }
    }
    return unwrapped;
}

}  // namespace

PointFit FitPoints(const std::vector<ControlPoint>& points, const std::string& file,
                   std::int64_t line) {
    // Points across the antimeridian fit only once they are continuous;
    // which reading holds is told by the fit itself, so that map
    // coordinates that merely look like degrees are not turned.
    std::optional<std::vector<ControlPoint>> unwrapped = Unwrapped(points);
    if (!unwrapped) {
        return FitAsGiven(points, file, line);
    }
    std::optional<PointFit> across;
    try {
        across = FitAsGiven(*unwrapped, file, line);
    } catch (const ConversionError&) {
        return FitAsGiven(points, file, line);
    }
    try {
        PointFit given = FitAsGiven(points, file, line);
        return given.rms <= across->rms ? given : *across;
    } catch (const ConversionError&) {
        return *across;
    }
}

std::string DescribeFit(const std::vector<ControlPoint>& points, const PointFit& fit) {
    const std::array<double, 6>& t = fit.transform;
    std::string text = "transformation (from the upper-left corner of the image):\n";
    text += "  X = " + PlainNumber(t[0]) + " + " + PlainNumber(t[1]) + " * column + " +
            PlainNumber(t[2]) + " * row\n";
    text += "  Y = " + PlainNumber(t[3]) + " + " + PlainNumber(t[4]) + " * column + " +
            PlainNumber(t[5]) + " * row\n";
    text += "residuals in pixels:\n";
    for (std::size_t i = 0; i < points.size(); ++i) {
        text += "  " + PointName(points[i], i) + " " + PlainNumber(fit.residuals[i]) + "\n";
    }
    text += "RMS " + PlainNumber(fit.rms) + " pixels\n";
    return text;
}

}  // namespace ketrova
