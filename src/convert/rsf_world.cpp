#include "convert/rsf_world.hpp"

#include "convert/control_point_set.hpp"
#include "convert/source_points.hpp"
#include "convert/world_fit.hpp"
#include "formats/world_file.hpp"
#include "text/text_case.hpp"

namespace ketrova {

void ConvertRsfToWorld(ConversionJob& job, const ConversionOptions& options) {
    std::int64_t lastLine = 0;
    std::vector<GroundControlPoint> points = ReadRsfPoints(job.SrcPath, &lastLine);
    PointFit fit = FitPoints(points, job.SrcPath, lastLine);
    WriteFitWorldFile(job, fit);
    ReportFit(job, options, points, fit);
}

void ConvertPointsToWorld(ConversionJob& job, const ConversionOptions& options) {
    ControlPointSet set = ReadControlPointSet(job);
    std::vector<GroundControlPoint> points;
    for (const ControlPoint& point : set.points) {
        points.push_back({point.label, point.column, point.row, point.mapX, point.mapY});
    }
    PointFit fit = FitPoints(points, job.SrcPath, 0);
    WriteFitWorldFile(job, fit);
    ReportFit(job, options, points, fit);
}

std::string RsfToWorldRefusal(const ConversionJob& job, const ConversionOptions& options) {
    if (IsFitPixelSize(options.PixelSizeText)) {
        return {};
    }
    return std::string(EqualsIgnoringCase(job.SrcType, "RSF") ? "an RSF" : "a .points file") +
           " becomes a world file only by a fit of all its points: give --pixel-size fit";
}

}  // namespace ketrova
