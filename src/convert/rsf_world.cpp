#include "convert/rsf_world.hpp"

#include "convert/source_points.hpp"
#include "convert/world_fit.hpp"
#include "formats/world_file.hpp"

namespace ketrova {

void ConvertRsfToWorld(ConversionJob& job, const ConversionOptions& options) {
    std::int64_t lastLine = 0;
    std::vector<GroundControlPoint> points = ReadRsfPoints(job.SrcPath, &lastLine);
    PointFit fit = FitPoints(points, job.SrcPath, lastLine);
    WriteFitWorldFile(job, fit);
    ReportFit(job, options, points, fit);
}

std::string RsfToWorldRefusal(const ConversionJob&, const ConversionOptions& options) {
    if (IsFitPixelSize(options.PixelSizeText)) {
        return {};
    }
    return "an RSF becomes a world file only by a fit of all its points: give --pixel-size fit";
}

}  // namespace ketrova
