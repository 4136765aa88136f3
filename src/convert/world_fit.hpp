#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"
#include "system/gdal_plugin.hpp"

namespace ketrova {

// A least-squares affine fit of control points, as GDAL makes it of a
// registration's points: six terms in GDAL's order (X origin, X per
// column, X per row, Y origin, Y per column, Y per row), the origin the
// upper-left corner of the image; and each point's distance in pixels
// from where the fit puts its map position.
struct PointFit {
    std::array<double, 6> transform{};
    std::vector<double> residuals;  // in the points' order
    double rms = 0;
};

// The fit through GDAL. Fewer than three points, points on one line, or a
// GDAL that cannot be loaded: a ConversionError against `file` at `line`.
PointFit FitPoints(const std::vector<GroundControlPoint>& points, const std::string& file,
                   std::int64_t line);

// Each point's residual: the pixel the fit gives its map position, less the
// pixel it names.
std::vector<double> Residuals(const std::vector<GroundControlPoint>& points,
                              const std::array<double, 6>& transform);

// The fit as lines for people: the six terms, then each residual and the RMS.
std::string DescribeFit(const std::vector<GroundControlPoint>& points, const PointFit& fit);

// After a fit: a warning for each point more than a pixel off, and the fit
// itself when --show-transformation asks for it.
void ReportFit(const ConversionJob& job, const ConversionOptions& options,
               const std::vector<GroundControlPoint>& points, const PointFit& fit);

// The world file of a fit at DstPath, all six lines in PlainNumber form.
void WriteFitWorldFile(const ConversionJob& job, const PointFit& fit);

}  // namespace ketrova
