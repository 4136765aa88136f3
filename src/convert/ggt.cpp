#include "convert/ggt.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "formats/control_points.hpp"
#include "formats/ggt_grid.hpp"
#include "text/numbers.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

namespace {

// The band count has always been a 16-bit value: a larger one is refused,
// as it never converted.
constexpr double kMostBands = std::numeric_limits<std::int16_t>::max();

// Line k of the scratch copy of GGT to TIC is line k + 4 of its source.
constexpr std::int64_t kHeaderLineCount = 4;

// Bands for a grid-size text: 0 for none, nothing when it cannot be sampled.
std::optional<std::int64_t> BandCount(std::string_view gridSizeText) {
    double bands = RoundHalfEven(LeadingNumber(gridSizeText) + 1);
    if (bands < 1) {
        return 0;
    }
    if (bands >= 2 && bands <= kMostBands) {
        return static_cast<std::int64_t>(bands);
    }
    return std::nullopt;
}

// --- GGT to TIC ---

// Plus signs and tabs go, then three passes that turn every pair of blanks
// into one, as the grids' writers expect. A pass leaves a run of k blanks
// as ceil(k / 2), so three leave ceil(k / 8); done here in one sweep into
// `out`, without a branch on the blank runs that fill a grid line (a run
// of more than eight is rare). `out` has room for the line and one byte
// more; the length written is returned, never more than the line's.
std::size_t CleanNodeLineInto(std::string_view line, char* out) {
    char* o = out;
    std::size_t blanks = 0;
    for (char c : line) {
        if (c == '+' || c == '\t') [[unlikely]] {
            continue;
        }
        bool blank = c == ' ';
        std::size_t kept = blank ? 0 : (blanks + 7) / 8;
        *o = ' ';
        o += kept != 0;
        if (kept > 1) [[unlikely]] {
            std::fill(o, o + kept - 1, ' ');
            o += kept - 1;
        }
        *o = c;
        o += !blank;
        blanks = blank ? blanks + 1 : 0;
    }
    std::size_t kept = (blanks + 7) / 8;
    std::fill(o, o + kept, ' ');
    o += kept;
    return static_cast<std::size_t>(o - out);
}

std::string_view CleanNodeLine(std::string_view line, std::vector<char>& out) {
    if (out.size() < line.size() + 1) {
        out.resize(line.size() + 1);
    }
    return {out.data(), CleanNodeLineInto(line, out.data())};
}

// The cleaned node lines of the source's copy, made a block at a time as a
// reader asks for them, each block put into the scratch copy as well: what
// reads them reads from memory, not back from the file. The copy ends at
// the first line that cleans to nothing.
class CleanedNodes {
  public:
    CleanedNodes(const std::string& srcPath, ScratchFile& scratch)
        : source_(srcPath), copy_(scratch.Path(), TextWriter::Mode::Scratch) {
        scratch.MarkCreated();
        source_.DropHeader();
    }

    std::size_t Fill(char* buffer, std::size_t room) {
        std::size_t used = Pending(buffer, room);
        while (used < room && !done_) {
            std::string_view line;
            if (!source_.Text().ReadLineView(line, storage_)) {
                done_ = true;
                break;
            }
            std::string_view node;
            // Cleaned straight into the buffer where it fits, line end too.
            const bool fits = room - used >= line.size() + 2;
            if (fits) {
                node = {buffer + used, CleanNodeLineInto(line, buffer + used)};
            } else {
                node = CleanNodeLine(line, cleaned_);
            }
            if (node.empty()) {
                done_ = true;
                break;
            }
            if (fits) {
                buffer[used + node.size()] = '\r';
                buffer[used + node.size() + 1] = '\n';
                used += node.size() + 2;
            } else {
                pending_.assign(node).append("\r\n");
                at_ = 0;
                used += Pending(buffer + used, room - used);
            }
        }
        // The scratch copy gets the same bytes, a block at a time.
        copy_.Put(std::string_view(buffer, used));
        if (used == 0 && !closed_) {
            closed_ = true;
            copy_.Close();
        }
        return used;
    }

  private:
    // What is left of a line that did not fit the last buffer.
    std::size_t Pending(char* buffer, std::size_t room) {
        std::size_t count = std::min(room, pending_.size() - at_);
        std::memcpy(buffer, pending_.data() + at_, count);
        at_ += count;
        return count;
    }

    GridReader source_;
    TextWriter copy_;
    std::string storage_;
    std::vector<char> cleaned_;
    std::string pending_;
    std::size_t at_ = 0;
    bool done_ = false;
    bool closed_ = false;
};

// The whole copy made first, for the conversions that read it more than
// once.
void CopyCleanedNodes(const std::string& srcPath, ScratchFile& scratch) {
    CleanedNodes nodes(srcPath, scratch);
    std::vector<char> block(64 * 1024);
    while (nodes.Fill(block.data(), block.size()) > 0) {
    }
}

// Reads the scratch copy record by record. Its errors name the source and
// the source's line: the copy is internal and line for line.
class NodeCopyReader {
  public:
    NodeCopyReader(const std::string& copyPath, const std::string& srcPath)
        : copy_(copyPath), srcPath_(srcPath) {}
    // The copy as it is made, under the copy's name.
    NodeCopyReader(const std::string& copyPath, const std::string& srcPath, CleanedNodes& nodes)
        : copy_(copyPath,
                [&nodes](char* buffer, std::size_t room) { return nodes.Fill(buffer, room); }),
          srcPath_(srcPath) {}

    bool Next(GridRecord& record) {
        if (copy_.AtEnd()) {
            return false;
        }
        recordLine_ = copy_.Line();
        ReportAgainstSource(
            copy_.Path(), srcPath_, [](std::int64_t line) { return line + kHeaderLineCount; },
            [&] { ReadGridRecord(copy_, record); });
        return true;
    }

    double Number(const GridField& field) const {
        if (!field.isNumber) {
            throw ConversionError(srcPath_, recordLine_ + kHeaderLineCount,
                                  "not a number: " + QuoteForMessage(field.Text()));
        }
        return field.number;
    }

    [[noreturn]] void OutOfRange(const GridField& field) const {
        throw ConversionError(srcPath_, recordLine_ + kHeaderLineCount,
                              "number out of range: " + QuoteForMessage(field.Text()));
    }

  private:
    TextReader copy_;
    const std::string& srcPath_;
    std::int64_t recordLine_ = 0;
};

// Raises `largest` to the record's column; a column that is not a number,
// or too large, is an error.
void RaiseToColumn(const NodeCopyReader& nodes, const GridRecord& record, std::int64_t& largest) {
    double column = nodes.Number(record.field[0]);
    if (column > static_cast<double>(largest) && !ToInteger(column, largest)) {
        nodes.OutOfRange(record.field[0]);
    }
}

std::int64_t LargestColumn(const ScratchFile& scratch, const std::string& srcPath) {
    NodeCopyReader nodes(scratch.Path(), srcPath);
    GridRecord record;
    std::int64_t largest = 0;
    while (nodes.Next(record)) {
        RaiseToColumn(nodes, record, largest);
    }
    return largest;
}

void PutTicLine(TextWriter& tic, const GridRecord& record, std::string_view row) {
    const auto& f = record.field;
    tic.Put(f[0].Text()).Put(' ').Put(row);
    tic.Put(' ').Put(f[3].Text()).Put(' ').Put(f[2].Text()).EndLine();
}

// Rows counted from the bottom need the largest column before the first
// line: a pass of its own.
void WriteInvertedTicLines(const ScratchFile& scratch, const ConversionJob& job) {
    std::int64_t largestColumn = LargestColumn(scratch, job.SrcPath);
    NodeCopyReader nodes(scratch.Path(), job.SrcPath);
    TextWriter tic(job.DstPath);
    GridRecord record;
    while (nodes.Next(record)) {
        // The row is checked before the line begins: no half line is left.
        PutTicLine(tic, record,
                   PlainNumber(static_cast<double>(largestColumn) - nodes.Number(record.field[1])));
    }
    tic.Close();
}

// Rows as they stand: the columns are checked in the same pass that writes
// the lines, and an error drops what was written, as if it had been found
// before the first line.
void WriteTicLines(ScratchFile& scratch, const ConversionJob& job) {
    CleanedNodes cleaned(job.SrcPath, scratch);
    NodeCopyReader nodes(scratch.Path(), job.SrcPath, cleaned);
    TextWriter tic(job.DstPath);
    GridRecord record;
    std::int64_t largest = 0;
    try {
        while (nodes.Next(record)) {
            RaiseToColumn(nodes, record, largest);
            PutTicLine(tic, record, record.field[1].Text());
        }
    } catch (...) {
        tic.Discard();
        throw;
    }
    tic.Close();
}

// --- GGT to RSF ---

struct RowScan {
    GridRecord rowEnd;  // the node (MaxCol, 0), where the sampling starts from
    std::int64_t rowStep = 0;
    std::int64_t nodeCount = 0;  // N
};

// N is the fourth of the four integers that follow the two after each
// empty line.
std::int64_t ReadNodeCount(GridReader& grid) {
    std::int64_t count = 0;
    bool empty = false;
    while (grid.Text().SkipLine(empty)) {
        if (!empty) {
            continue;
        }
        std::array<std::int64_t, 2> names{};
        std::array<std::int64_t, 4> values{};
        grid.ReadIntegers(names);
        if (grid.ReadIntegers(values)) {
            count = values[3];
        }
    }
    return count;
}

RowScan ScanRows(GridReader& grid, std::int64_t maxColumn) {
    grid.Rewind();
    grid.DropHeader();
    RowScan scan;
    GridRecord next;  // the second record is read and never tested
    grid.Read(scan.rowEnd);
    grid.Read(next);
    FindFirstRowEnd(grid, scan.rowEnd, maxColumn);
    grid.Read(next);
    const GridField& row = scan.rowEnd.field[1];
    const GridField& nextRow = next.field[1];
    if (row.isNumber && nextRow.isNumber) {
        std::int64_t step = 0;
        if (ToInteger(std::fabs(nextRow.number - row.number), step)) {
            scan.rowStep = step;
        }
    }
    scan.nodeCount = ReadNodeCount(grid);
    return scan;
}

void WriteSamples(GridReader& grid, ScratchFile& scratch, RowScan& scan, std::int64_t bands) {
    grid.Rewind();
    TextWriter samples(scratch.Path(), TextWriter::Mode::Scratch);
    scratch.MarkCreated();
    grid.DropHeader();
    // In double: a grid of more than 32,767 rows or columns is no overflow.
    double lastThreshold =
        (static_cast<double>(scan.nodeCount) - 1) * static_cast<double>(scan.rowStep);
    std::int64_t skippedLines = bands > 0 ? scan.nodeCount / bands : 0;
    GridRecord& record = scan.rowEnd;
    for (std::int64_t band = 0; band < bands; ++band) {
        double threshold =
            lastThreshold / static_cast<double>(bands - 1) * static_cast<double>(band);
        grid.ReadUntil(
            record,
            [threshold](const GridRecord& r) { return FieldGreater(r.field[1], threshold); },
            [&] {
                return "node beyond row " + PlainNumber(threshold) + " for band " +
                       std::to_string(band + 1) + " of " + std::to_string(bands);
            });
        for (std::int64_t sample = 1; sample < bands; ++sample) {
            grid.SkipLines(skippedLines);
            // Past the end every sample would repeat the last record, up to
            // a billion rows for a large grid size: the grid is too small.
            if (grid.AtEnd()) {
                grid.NotFound("node for sample " + std::to_string(sample) + " of " +
                              std::to_string(bands - 1) + " in band " + std::to_string(band + 1) +
                              " of " + std::to_string(bands));
            }
            grid.Read(record);
            for (const GridField& field : record.field) {
                PutPrintField(samples, field);
            }
            samples.EndLine();
        }
        SetNumber(record.field[1], 0);
    }
    samples.Close();
}

std::int64_t CountLines(const std::string& path) {
    TextReader reader(path);
    std::int64_t count = 0;
    std::string line;
    while (reader.ReadLine(line)) {
        ++count;
    }
    return count;
}

void WriteRsfRows(const ScratchFile& scratch, const std::string& dstPath, std::int64_t count) {
    GridReader samples(scratch.Path());
    TextWriter rsf(dstPath);
    WriteRsfHeader(rsf, count);
    GridRecord record;
    for (std::int64_t label = 1; label <= count; ++label) {
        samples.Read(record);
        const auto& f = record.field;
        rsf.Put('"').PutInteger(label).Put("\" ").Put(f[1].Text()).Put(' ').Put(f[0].Text());
        rsf.Put(" 0.00 ").Put(f[3].Text()).Put(' ').Put(f[2].Text()).Put(" 0.00 1").EndLine();
    }
    rsf.Close();
}

}  // namespace

bool GridSizeAccepted(std::string_view gridSizeText) {
    return BandCount(gridSizeText).has_value();
}

void ConvertGgtToTic(ConversionJob& job, const ConversionOptions& options) {
    ScratchFile scratch(job.TempFilePath);
    if (options.Invert) {
        CopyCleanedNodes(job.SrcPath, scratch);
        WriteInvertedTicLines(scratch, job);
    } else {
        WriteTicLines(scratch, job);
    }
}

void ConvertGgtToRsf(ConversionJob& job, const ConversionOptions& options) {
    std::optional<std::int64_t> bands = BandCount(options.GridSizeText);
    if (!bands) {
        throw ConversionError(job.SrcPath, 0,
                              "grid size " + QuoteForMessage(options.GridSizeText) +
                                  " cannot be sampled; choose a grid size from 1 to 10");
    }
    ScratchFile scratch(job.TempFilePath);
    GridReader grid(job.SrcPath);
    GridExtent extent = ReadGridExtent(grid);
    RowScan scan = ScanRows(grid, extent.maxColumn);
    WriteSamples(grid, scratch, scan, *bands);
    WriteRsfRows(scratch, job.DstPath, CountLines(scratch.Path()));
}

}  // namespace ketrova
