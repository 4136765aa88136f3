#include "convert/tab.hpp"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "convert/tab_registration.hpp"
#include "convert/world_fit.hpp"
#include "convert/world_prj.hpp"
#include "formats/control_points.hpp"
#include "formats/world_file.hpp"
#include "text/numbers.hpp"
#include "text/text_edit.hpp"
#include "text/text_reader.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

namespace {

constexpr std::array<std::string_view, 8> kFilterWords = {
    "version", "table", "charset", "Definition", "File", "Type", "CoordSys", "Units"};

struct TabPoint {
    double mapX = 0;
    double mapY = 0;
    double column = 0;
    double row = 0;
};

bool HoldsFilterWord(std::string_view line) {
    for (std::string_view word : kFilterWords) {
        if (line.find(word) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// The registration's points into the scratch file, one row each.
// Lines holding a filter word are dropped first.
std::int64_t WriteScratchRows(const ConversionJob& job) {
    TextReader tab(job.SrcPath);
    TextWriter scratch(job.TempFilePath, TextWriter::Mode::Scratch);
    std::int64_t rows = 0;
    std::int64_t lastLine = 0;
    std::string line;
    for (std::int64_t number = tab.Line(); tab.ReadLine(line); number = tab.Line()) {
        lastLine = number;
        RefuseVectorTable(tab, number, line);
        if (HoldsFilterWord(line)) {
            continue;
        }
        if (!IsControlPointLine(line)) {
            continue;
        }
        std::string row = PointRowText(line);
        CheckPointRow(tab, number, row);
        scratch.PutLine(row);
        ++rows;
    }
    scratch.Close();
    if (rows == 0) {
        tab.Fail(lastLine, "no control point in the registration");
    }
    return rows;
}

// The pixel row made positive.
bool ReadPoint(TextReader& scratch, TabPoint& point) {
    scratch.SkipBlankLines();
    if (scratch.AtEnd()) {
        return false;
    }
    point.mapX = scratch.ReadStrictNumber();
    point.mapY = scratch.ReadStrictNumber();
    point.column = scratch.ReadStrictNumber();
    point.row = scratch.ReadStrictNumber();
    if (point.row < 0) {
        point.row = -point.row;
    }
    return true;
}

}  // namespace

std::int64_t ExtractTabPoints(const ConversionJob& job) {
    return WriteScratchRows(job);
}

void ConvertTabToRsf(ConversionJob& job, const ConversionOptions&) {
    std::int64_t rows = ExtractTabPoints(job);
    TextWriter rsf(job.DstPath);
    WriteRsfHeader(rsf, rows);

    TextReader scratch(job.TempFilePath);
    TabPoint point;
    std::int64_t number = 0;
    while (ReadPoint(scratch, point)) {
        WriteRsfRow(rsf, ++number, point.row, point.column, point.mapY, point.mapX);
    }
    rsf.Close();
}

void ConvertTabToTic(ConversionJob& job, const ConversionOptions&) {
    ExtractTabPoints(job);
    TextReader scratch(job.TempFilePath);
    TextWriter tic(job.DstPath);
    TabPoint point;
    while (ReadPoint(scratch, point)) {
        WriteTicLine(tic, point.column, -point.row, point.mapX, point.mapY);
    }
    tic.Close();
}

void ConvertTabToWorld(ConversionJob& job, const ConversionOptions& options) {
    // Read whole, without the scratch file: every point line counts, the
    // first one places the image whatever its name.
    TabRegistration registration = ReadTabRegistration(job.SrcPath);
    if (IsFitPixelSize(options.PixelSizeText)) {
        PointFit fit = FitPoints(registration.points, job.SrcPath, registration.lastLine);
        WriteFitWorldFile(job, fit);
        ReportFit(job, options, registration.points, fit);
    } else {
        // Lines 5 and 6 hold the centre of the upper-left pixel, which is
        // how GDAL and every GIS read them: the first point is moved from
        // its own pixel position (a corner or not) to that centre.
        const GroundControlPoint& first = registration.points.front();
        const double size = LeadingNumber(options.PixelSizeText);
        const double x = first.x + (0.5 - first.pixel) * size;
        const double y = first.y - (0.5 - first.line) * size;
        TextWriter world(job.DstPath);
        WriteTypedSizeWorldFile(world, options.PixelSizeText, x, y);
        world.Close();
    }
    WriteWorldPrj(job, options, registration.coordSys);
}

}  // namespace ketrova
