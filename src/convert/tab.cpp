#include "convert/tab.hpp"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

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

enum class LineFilter { DropWordLines, KeepAll };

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

// MapInfo writes a control point as "(X,Y) (px,py) Label "name"," and
// nothing else in a registration begins with a parenthesis, so that is
// what tells a point from a RasterStyle, metadata or blank line.
bool IsControlPointLine(std::string_view line) {
    std::size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line[first] == '(';
}

// The point's four numbers joined by commas, as the registration spells
// them: blanks removed, the two pairs joined, the parentheses and the
// name dropped.
std::string PointRowText(std::string_view line) {
    std::string text(line);
    ReplaceAll(text, " ", "");
    ReplaceAll(text, "\t", "");
    ReplaceAll(text, ")(", ",");
    ReplaceAll(text, "(", "");
    ReplaceAll(text, ")", "");
    std::size_t label = text.find("Label");
    if (label != std::string::npos) {
        text.erase(label);
    }
    return text;
}

// A point row must hold exactly four complete numbers: a field more or
// less would shift every later row, a word would read as zero.
void CheckPointRow(const TextReader& tab, std::int64_t line, std::string_view row) {
    std::array<std::string_view, 4> fields;
    std::size_t count = 0;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = row.find(',', start);
        std::string_view field = row.substr(start, comma - start);
        if (count < fields.size()) {
            fields[count] = field;
        }
        ++count;
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    if (count != fields.size()) {
        tab.Fail(line, "control point with " + std::to_string(count) +
                           " fields, not 4 (map X, map Y, pixel column, pixel row): " +
                           QuoteForMessage(row));
    }
    for (std::string_view field : fields) {
        if (!IsDecimalNumber(field)) {
            tab.Fail(line, "not a number: " + QuoteForMessage(field));
        }
        if (!std::isfinite(LeadingNumber(field))) {
            tab.Fail(line, "number out of range: " + QuoteForMessage(field));
        }
    }
}

// The registration's points into the scratch file, one row each.
std::int64_t WriteScratchRows(const ConversionJob& job, LineFilter filter) {
    TextReader tab(job.SrcPath);
    TextWriter scratch(job.TempFilePath, TextWriter::Mode::Scratch);
    std::int64_t rows = 0;
    std::int64_t lastLine = 0;
    std::string line;
    for (std::int64_t number = tab.Line(); tab.ReadLine(line); number = tab.Line()) {
        lastLine = number;
        if (filter == LineFilter::DropWordLines && HoldsFilterWord(line)) {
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

enum class RowSign { MadePositive, AsGiven };

bool ReadPoint(TextReader& scratch, TabPoint& point, RowSign sign = RowSign::MadePositive) {
    scratch.SkipBlankLines();
    if (scratch.AtEnd()) {
        return false;
    }
    point.mapX = scratch.ReadStrictNumber();
    point.mapY = scratch.ReadStrictNumber();
    point.column = scratch.ReadStrictNumber();
    point.row = scratch.ReadStrictNumber();
    if (sign == RowSign::MadePositive && point.row < 0) {
        point.row = -point.row;
    }
    return true;
}

}  // namespace

std::int64_t ExtractTabPoints(const ConversionJob& job) {
    return WriteScratchRows(job, LineFilter::DropWordLines);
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
    // No line is dropped: the first point places the image whatever its
    // name, as on a registration with the usual seven head lines.
    WriteScratchRows(job, LineFilter::KeepAll);
    TabPoint first;
    {
        TextReader scratch(job.TempFilePath);
        ReadPoint(scratch, first, RowSign::AsGiven);
    }
    // Lines 5 and 6 hold the centre of the upper-left pixel, which is how
    // GDAL and every GIS read them: the first point is moved from its own
    // pixel position (a corner or not) to that centre, half a pixel in.
    const double size = LeadingNumber(options.PixelSizeText);
    const double x = first.mapX + (0.5 - first.column) * size;
    const double y = first.mapY - (0.5 - first.row) * size;
    TextWriter world(job.DstPath);
    WriteTypedSizeWorldFile(world, options.PixelSizeText, x, y);
    world.Close();
}

}  // namespace ketrova
