#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/registration.hpp"

namespace ketrova {

// A least-squares affine fit of control points, as GDAL makes it: six
// terms in GDAL's order (X origin, X per column, X per row, Y origin, Y per
// column, Y per row), the origin the outer upper-left corner of the image;
// and each point's distance in pixels from where the fit puts its map
// position.
struct PointFit {
    std::array<double, 6> transform{};
    std::vector<double> residuals;  // in the points' order
    double rms = 0;
};

// The fit through GDAL. Fewer than three points, points on one line, or a
// GDAL that cannot be loaded: a ConversionError against `file` at `line`.
PointFit FitPoints(const std::vector<ControlPoint>& points, const std::string& file,
                   std::int64_t line);

// Each point's residual: the pixel the fit gives its map position, less the
// pixel it names.
std::vector<double> Residuals(const std::vector<ControlPoint>& points,
                              const std::array<double, 6>& transform);

// The same as column and row parts, as QGIS reports them.
struct PixelOffset {
    double column = 0;
    double row = 0;
};
std::vector<PixelOffset> ResidualOffsets(const std::vector<ControlPoint>& points,
                                         const std::array<double, 6>& transform);

// The fit as lines for people: the six terms, then each residual and the RMS.
std::string DescribeFit(const std::vector<ControlPoint>& points, const PointFit& fit);

// How a message names a point: its label in quotes, or its place.
std::string PointName(const ControlPoint& point, std::size_t index);

}  // namespace ketrova
