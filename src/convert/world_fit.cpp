#include "convert/world_fit.hpp"

#include <cmath>

#include "core/conversion_error.hpp"
#include "formats/world_file.hpp"
#include "text/numbers.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

namespace {

std::string PointName(const GroundControlPoint& point, std::size_t index) {
    return point.id.empty() ? "point " + std::to_string(index + 1) : "\"" + point.id + "\"";
}

}  // namespace

std::vector<double> Residuals(const std::vector<GroundControlPoint>& points,
                              const std::array<double, 6>& t) {
    const double det = t[1] * t[5] - t[2] * t[4];
    std::vector<double> residuals;
    residuals.reserve(points.size());
    for (const GroundControlPoint& point : points) {
        const double dx = point.x - t[0];
        const double dy = point.y - t[3];
        const double column = (t[5] * dx - t[2] * dy) / det;
        const double row = (-t[4] * dx + t[1] * dy) / det;
        residuals.push_back(std::hypot(column - point.pixel, row - point.line));
    }
    return residuals;
}

PointFit FitPoints(const std::vector<GroundControlPoint>& points, const std::string& file,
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
    PointFit fit;
    std::string error;
    bool made = gdal->FitGeoTransform(points, fit.transform.data(), error);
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

std::string DescribeFit(const std::vector<GroundControlPoint>& points, const PointFit& fit) {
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

void ReportFit(const ConversionJob& job, const ConversionOptions& options,
               const std::vector<GroundControlPoint>& points, const PointFit& fit) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (fit.residuals[i] > 1) {
            job.Warn(job.SrcPath + ": control point " + PointName(points[i], i) + " is " +
                     PlainNumber(fit.residuals[i]) + " pixels off the fit");
        }
    }
    if (options.ShowTransformation) {
        job.Report(DescribeFit(points, fit));
    }
}

void WriteFitWorldFile(const ConversionJob& job, const PointFit& fit) {
    TextWriter world(job.DstPath);
    WriteAffineWorldFile(world, fit.transform);
    world.Close();
}

}  // namespace ketrova
