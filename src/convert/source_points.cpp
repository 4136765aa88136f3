#include "convert/source_points.hpp"

#include "formats/control_points.hpp"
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

std::vector<GroundControlPoint> ReadTicPoints(const std::string& path, std::int64_t* lastLine) {
    TextReader tic(path);
    std::vector<GroundControlPoint> points;
    TicRecord record;
    while (ReadTicRecord(tic, record)) {
        points.push_back({.id = std::to_string(points.size() + 1),
                          .pixel = record.x,
                          .line = record.y == 0 ? 0 : -record.y,
                          .x = record.mapX,
                          .y = record.mapY});
    }
    if (lastLine != nullptr) {
        *lastLine = tic.Line();
    }
    return points;
}

}  // namespace ketrova
