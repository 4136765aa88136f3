#include "formats/point_tables.hpp"

#include <cmath>

#include "formats/control_points.hpp"
#include "text/text_reader.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

Registration ReadRsfRegistration(const std::string& path) {
    TextReader rsf(path);
    std::string header;
    if (!rsf.ReadLine(header)) {
        rsf.Fail(1, "input past end of file (an RSF begins with its header line)");
    }
    Registration registration;
    RsfRecord record;
    for (std::int64_t line = rsf.Line(); ReadRsfRecord(rsf, record); line = rsf.Line()) {
        registration.points.push_back({.label = record.label,
                                       .column = record.column,
                                       .row = std::fabs(record.row),
                                       .mapX = record.mapX,
                                       .mapY = record.mapY,
                                       .line = line});
    }
    registration.lastLine = rsf.Line();
    return registration;
}

Registration ReadTicRegistration(const std::string& path) {
    TextReader tic(path);
    Registration registration;
    TicRecord record;
    for (std::int64_t line = tic.Line(); ReadTicRecord(tic, record); line = tic.Line()) {
        registration.points.push_back({.label = std::to_string(registration.points.size() + 1),
                                       .column = record.x,
                                       .row = std::fabs(record.y),
                                       .mapX = record.mapX,
                                       .mapY = record.mapY,
                                       .line = line});
    }
    registration.lastLine = tic.Line();
    return registration;
}

void WriteRsfRegistration(TextWriter& rsf, const std::vector<ControlPoint>& points,
                          RsfLabels labels, std::string_view imageZ) {
    WriteRsfHeader(rsf, static_cast<std::int64_t>(points.size()));
    std::int64_t number = 0;
    for (const ControlPoint& point : points) {
        ++number;
        if (labels == RsfLabels::Numbered) {
            WriteRsfRow(rsf, number, std::fabs(point.row), point.column, point.mapY, point.mapX,
                        imageZ);
        } else {
            WriteRsfRow(rsf, point.label, std::fabs(point.row), point.column, point.mapY,
                        point.mapX, imageZ);
        }
    }
}

void WriteTicRegistration(TextWriter& tic, const std::vector<ControlPoint>& points) {
    for (const ControlPoint& point : points) {
        WriteTicLine(tic, point.column, -std::fabs(point.row), point.mapX, point.mapY);
    }
}

}  // namespace ketrova
