#include "convert/rsf_world.hpp"

#include "convert/world_fit.hpp"
#include "formats/control_points.hpp"
#include "formats/world_file.hpp"
#include "text/text_reader.hpp"

namespace ketrova {

std::vector<GroundControlPoint> ReadRsfPoints(const std::string& path, std::int64_t* lastLine) {
    TextReader rsf(path);
    std::string header;
    if (!rsf.ReadLine(header)) {
        rsf.Fail(1, "input past end of file (an RSF begins with its header line)");
    }
    std::vector<GroundControlPoint> points;
    RsfRecord record;
    while (ReadRsfRecord(rsf, record)) {
        points.push_back({.id = record.label,
                          .pixel = record.column,
                          .line = record.row,
                          .x = record.mapX,
                          .y = record.mapY});
    }
    if (lastLine != nullptr) {
        *lastLine = rsf.Line();
    }
    return points;
}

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
