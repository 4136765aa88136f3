#include "convert/ggt.hpp"

#include <array>
#include <cmath>
#include <string>

#include "convert/ggt_grid.hpp"
#include "formats/poly.hpp"
#include "text/numbers.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

namespace {

constexpr int kEdgeSamples = 7;
constexpr std::string_view kHeaderAsRecord = " (counting the four header lines as one record)";

// The number of nodes between two samples along a row: a seventh of the
// first row, measured by the first two nodes' column step.
std::int64_t ReadEdgeStep(GridReader& grid, std::int64_t maxColumn) {
    grid.Rewind();
    grid.DropHeader();
    GridRecord first;
    GridRecord second;
    grid.Read(first);
    grid.Read(second);
    std::int64_t edgeStep = 0;
    const GridField& a = first.field[0];
    const GridField& b = second.field[0];
    if (a.isNumber && b.isNumber && a.number != b.number) {
        double columnStep = std::fabs(a.number - b.number);
        double step = (static_cast<double>(maxColumn) - a.number) / columnStep / kEdgeSamples;
        std::int64_t rounded = 0;
        if (ToInteger(step, rounded)) {
            edgeStep = rounded;
        }
    }
    // The first row must end in its node (MaxCol, 0), as the top edge needs.
    FindFirstRowEnd(grid, first, maxColumn);
    grid.Read(second);
    return edgeStep;
}

void PutCoordinates(TextWriter& writer, const GridField& x, const GridField& y) {
    PutPrintField(writer, x);
    writer.EndLine();
    PutPrintField(writer, y);
    writer.EndLine();
}

void PutCoordinates(TextWriter& writer, const GridRecord& record) {
    PutCoordinates(writer, record.field[2], record.field[3]);
}

struct Outline {
    GridExtent extent;
    std::int64_t edgeStep = 0;
    std::int64_t firstColumn = 0;
    GridRecord record;  // R, carried from step to step
};

void WriteTopEdge(GridReader& grid, ScratchFile& scratch, Outline& outline) {
    grid.Rewind();
    TextWriter vertices(scratch.Path(), TextWriter::Mode::Scratch);
    scratch.MarkCreated();
    grid.DropHeader();
    GridRecord& record = outline.record;
    grid.Read(record);
    const GridField& column = record.field[0];
    std::int64_t rounded = 0;
    if (column.isNumber && ToInteger(column.number, rounded)) {
        outline.firstColumn = rounded;
    }
    PutCoordinates(vertices, record);
    for (int sample = 0; sample < kEdgeSamples; ++sample) {
        grid.SkipRecords(record, outline.edgeStep - 2);
        grid.Read(record);
        PutCoordinates(vertices, record);
    }
    FindFirstRowEnd(grid, record, outline.extent.maxColumn);
    PutCoordinates(vertices, record);
    vertices.Close();
}

std::string NodeName(std::string_view columns, std::int64_t row) {
    return "node at column " + std::string(columns) + ", row " + std::to_string(row) +
           std::string(kHeaderAsRecord);
}

// Steps from here read the whole source, header included, as records.
void AppendSouthEast(GridReader& grid, const ScratchFile& scratch, Outline& outline) {
    grid.Rewind();
    TextWriter vertices(scratch.Path(), TextWriter::Mode::Append);
    double column = static_cast<double>(outline.extent.maxColumn);
    double row = static_cast<double>(outline.extent.maxRow);
    grid.ReadUntil(
        outline.record, [&](const GridRecord& r) { return IsNode(r, column, row); },
        [&] { return NodeName(std::to_string(outline.extent.maxColumn), outline.extent.maxRow); });
    PutCoordinates(vertices, outline.record);
    vertices.Close();
}

void AppendBottomEdge(GridReader& grid, const ScratchFile& scratch, Outline& outline) {
    grid.Rewind();
    TextWriter vertices(scratch.Path(), TextWriter::Mode::Append);
    double row = static_cast<double>(outline.extent.maxRow);
    GridRecord& record = outline.record;
    std::array<std::array<GridField, 2>, kEdgeSamples> samples;
    for (int k = 0; k < kEdgeSamples; ++k) {
        SetNumber(record.field[1], 0);
        grid.ReadUntil(
            record, [row](const GridRecord& r) { return FieldEquals(r.field[1], row); },
            [&] {
                return "node in row " + std::to_string(outline.extent.maxRow) +
                       " for bottom sample " + std::to_string(k + 1) + " of " +
                       std::to_string(kEdgeSamples) + std::string(kHeaderAsRecord);
            });
        grid.SkipRecords(record, outline.edgeStep - 2);
        samples[k] = {record.field[2], record.field[3]};
    }
    for (int k = kEdgeSamples - 1; k >= 0; --k) {
        PutCoordinates(vertices, samples[k][0], samples[k][1]);
    }
    vertices.Close();
}

void AppendSouthWest(GridReader& grid, const ScratchFile& scratch, Outline& outline) {
    grid.Rewind();
    TextWriter vertices(scratch.Path(), TextWriter::Mode::Append);
    double row = static_cast<double>(outline.extent.maxRow);
    double first = static_cast<double>(outline.firstColumn);
    grid.ReadUntil(
        outline.record,
        [&](const GridRecord& r) { return IsNode(r, 0, row) || IsNode(r, first, row); },
        [&] {
            std::string columns = "0";
            if (outline.firstColumn != 0) {
                columns += " or " + std::to_string(outline.firstColumn);
            }
            return NodeName(columns, outline.extent.maxRow);
        });
    PutCoordinates(vertices, outline.record);
    vertices.Close();
}

void CopyOutline(const ScratchFile& scratch, const ConversionJob& job) {
    TextReader vertices(scratch.Path());
    TextWriter poly(job.DstPath);
    std::string_view name = job.DstBase;
    WritePolyHead(poly, "0", name.substr(0, name.empty() ? 0 : name.size() - 1));
    std::string x;
    std::string y;
    while (vertices.ReadLine(x)) {
        vertices.ReadLine(y);
        std::erase(x, ' ');
        std::erase(y, ' ');
        WritePolyVertex(poly, x, y);
    }
    poly.Close();
}

}  // namespace

void ConvertGgtToPoly(ConversionJob& job, const ConversionOptions&) {
    ScratchFile scratch(job.TempFilePath);
    Outline outline;
    GridReader grid(job.SrcPath);
    outline.extent = ReadGridExtent(grid);
    outline.edgeStep = ReadEdgeStep(grid, outline.extent.maxColumn);
    WriteTopEdge(grid, scratch, outline);
    AppendSouthEast(grid, scratch, outline);
    AppendBottomEdge(grid, scratch, outline);
    AppendSouthWest(grid, scratch, outline);
    CopyOutline(scratch, job);
}

}  // namespace ketrova
