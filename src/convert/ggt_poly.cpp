#include "convert/ggt.hpp"

#include <array>
#include <cmath>
#include <string>

#include "formats/ggt_grid.hpp"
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

// The south-east corner, the bottom edge and the south-west corner in one
// pass instead of three. Each of the three searches reads the source from
// its first byte, header included, as records, and a read consumes the
// same text whatever record it reads into; so the three can follow one
// stream of reads side by side, each with its own record, and find what
// three passes would. Only the record a search starts with is not known
// in advance for the two later ones: the south-west search starts with
// the bottom edge's last record, and tests it before its first read; the
// bottom edge starts with the south-east corner's record but sets its row
// to 0 first, so with a last row other than 0 it never looks at the rest.
class CornerSearch {
  public:
    explicit CornerSearch(Outline& outline)
        : outline_(outline),
          maxColumn_(static_cast<double>(outline.extent.maxColumn)),
          maxRow_(static_cast<double>(outline.extent.maxRow)),
          firstColumn_(static_cast<double>(outline.firstColumn)),
          skips_(outline.edgeStep - 2) {}

    // False when a grid of one row: there the bottom edge begins on the
    // south-east corner's record, and the three passes are read apart.
    bool Applies() const { return outline_.extent.maxRow != 0; }

    void Run(GridReader& grid, const ScratchFile& scratch) {
        grid.Rewind();
        southEastFound_ = IsSouthEast(outline_.record);
        if (southEastFound_) {
            southEast_ = outline_.record;
        }
        // The bottom edge's record: its row set to 0 and never equal to the
        // last row, so the rest of the record is not looked at before a
        // read replaces it whole.
        SetNumber(bottom_.field[1], 0);
        GridRecord record;
        while (!Done()) {
            if (grid.AtEnd()) {
                break;
            }
            if (!grid.Read(record)) {
                // A failed read keeps every record as it was, but counts
                // as one of a skip's reads.
                if (sample_ < kEdgeSamples && skipping_ && --left_ <= 0) {
                    TakeSample();
                }
                continue;
            }
            if (!southEastFound_ && IsSouthEast(record)) {
                southEastFound_ = true;
                southEast_ = record;
            }
            if (!southWestFound_ && IsSouthWest(record)) {
                southWestFound_ = true;
                southWest_ = record;
            }
            if (sample_ < kEdgeSamples) {
                FeedBottom(record);
            }
        }
        // At the end of the source a skip stops where it is, as
        // SkipRecords does, and the next search finds nothing.
        if (sample_ < kEdgeSamples && skipping_) {
            TakeSample();
        }
        Report(grid);
        TextWriter vertices(scratch.Path(), TextWriter::Mode::Append);
        PutCoordinates(vertices, southEast_);
        for (int k = kEdgeSamples - 1; k >= 0; --k) {
            PutCoordinates(vertices, samples_[k][0], samples_[k][1]);
        }
        PutCoordinates(vertices, outline_.record);
        vertices.Close();
    }

  private:
    bool IsSouthEast(const GridRecord& r) const { return IsNode(r, maxColumn_, maxRow_); }
    bool IsSouthWest(const GridRecord& r) const {
        return IsNode(r, 0, maxRow_) || IsNode(r, firstColumn_, maxRow_);
    }

    // Whether every search has what it needs: the south-west one either
    // keeps the bottom edge's last record or takes its first match.
    bool Done() const {
        return southEastFound_ && sample_ == kEdgeSamples && (southWestFound_ || SouthWestKept());
    }
    bool SouthWestKept() const { return sample_ == kEdgeSamples && IsSouthWest(bottom_); }

    void FeedBottom(const GridRecord& record) {
        bottom_ = record;
        if (skipping_) {
            --left_;
        } else if (FieldEquals(bottom_.field[1], maxRow_)) {
            skipping_ = true;
            left_ = skips_;
        } else {
            return;
        }
        if (left_ <= 0) {
            TakeSample();
        }
    }

    void TakeSample() {
        samples_[sample_] = {bottom_.field[2], bottom_.field[3]};
        ++sample_;
        skipping_ = false;
        if (sample_ < kEdgeSamples) {
            SetNumber(bottom_.field[1], 0);
        }
    }

    // The first search that three passes would have failed says so; the
    // record that each leaves is carried on as the passes carried it.
    void Report(GridReader& grid) {
        if (!southEastFound_) {
            grid.NotFound(
                NodeName(std::to_string(outline_.extent.maxColumn), outline_.extent.maxRow));
        }
        if (sample_ < kEdgeSamples) {
            grid.NotFound("node in row " + std::to_string(outline_.extent.maxRow) +
                          " for bottom sample " + std::to_string(sample_ + 1) + " of " +
                          std::to_string(kEdgeSamples) + std::string(kHeaderAsRecord));
        }
        if (SouthWestKept()) {
            outline_.record = bottom_;
        } else if (southWestFound_) {
            outline_.record = southWest_;
        } else {
            std::string columns = "0";
            if (outline_.firstColumn != 0) {
                columns += " or " + std::to_string(outline_.firstColumn);
            }
            grid.NotFound(NodeName(columns, outline_.extent.maxRow));
        }
    }

    Outline& outline_;
    double maxColumn_;
    double maxRow_;
    double firstColumn_;
    std::int64_t skips_;
    bool southEastFound_ = false;
    bool southWestFound_ = false;
    GridRecord southEast_;
    GridRecord southWest_;
    GridRecord bottom_;
    bool skipping_ = false;
    std::int64_t left_ = 0;
    int sample_ = 0;
    std::array<std::array<GridField, 2>, kEdgeSamples> samples_;
};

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
    if (CornerSearch search(outline); search.Applies()) {
        search.Run(grid, scratch);
    } else {
        AppendSouthEast(grid, scratch, outline);
        AppendBottomEdge(grid, scratch, outline);
        AppendSouthWest(grid, scratch, outline);
    }
    CopyOutline(scratch, job);
}

}  // namespace ketrova
