#include "convert/tab.hpp"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Scratch rows are "X,Y,px,py": the four numbers of a row CheckPointRow
// passed, read as the scratch file would be read back.
TabPoint RowPoint(std::string_view row) {
    std::array<double, 4> values{};
    std::size_t start = 0;
    for (double& value : values) {
        std::size_t comma = row.find(',', start);
        value = LeadingNumber(row.substr(start, comma - start));
        start = comma + 1;
    }
    // The pixel row made positive.
    return {.mapX = values[0],
            .mapY = values[1],
            .column = values[2],
            .row = values[3] < 0 ? -values[3] : values[3]};
}

// Where the scratch rows go: the scratch file, or the rows a batch holds.
class ScratchRows {
  public:
    explicit ScratchRows(const ConversionJob& job) {
        if (job.HeldScratchRows != nullptr) {
            held_ = &job.HeldScratchRows->emplace();
        } else {
            file_.emplace(job.TempFilePath, TextWriter::Mode::Scratch);
        }
    }
    void PutLine(std::string_view row) {
        if (held_ != nullptr) {
            held_->append(row).append("\r\n");
        } else {
            file_->PutLine(row);
        }
    }
    void Close() {
        if (file_) {
            file_->Close();
        }
    }

  private:
    std::string* held_ = nullptr;
    std::optional<TextWriter> file_;
};

// The registration's points, read whole: each one also becomes a row of
// the scratch file, which is left holding them, so that the file tells
// what the run read. The points are kept in memory rather than read back
// from it: a registration holds a few points, and a batch of thousands
// saves a file opened and read for each. Lines holding a filter word are
// dropped first.
std::vector<TabPoint> ReadTabPoints(const ConversionJob& job) {
    TextReader tab(job.SrcPath);
    ScratchRows scratch(job);
    std::vector<TabPoint> points;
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
        points.push_back(RowPoint(row));
    }
    scratch.Close();
    if (points.empty()) {
        tab.Fail(lastLine, "no control point in the registration");
    }
    return points;
}

}  // namespace

std::int64_t ExtractTabPoints(const ConversionJob& job) {
    return static_cast<std::int64_t>(ReadTabPoints(job).size());
}

void ConvertTabToRsf(ConversionJob& job, const ConversionOptions&) {
    const std::vector<TabPoint> points = ReadTabPoints(job);
    TextWriter rsf(job.DstPath);
    WriteRsfHeader(rsf, static_cast<std::int64_t>(points.size()));
    std::int64_t number = 0;
    for (const TabPoint& point : points) {
        WriteRsfRow(rsf, ++number, point.row, point.column, point.mapY, point.mapX);
    }
    rsf.Close();
}

void ConvertTabToTic(ConversionJob& job, const ConversionOptions&) {
    const std::vector<TabPoint> points = ReadTabPoints(job);
    TextWriter tic(job.DstPath);
    for (const TabPoint& point : points) {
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
