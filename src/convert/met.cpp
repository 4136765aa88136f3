#include "convert/met.hpp"

#include "convert/met_footprint.hpp"
#include "convert/met_odl.hpp"
#include "convert/metadata_text.hpp"
#include "formats/control_points.hpp"
#include "formats/poly.hpp"
#include "text/numbers.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

namespace {

constexpr std::string_view kLatitudeObject = "OBJECT = GRingPointLatitude";
constexpr std::string_view kLongitudeObject = "OBJECT = GRingPointLongitude";

struct ExactScan {
    MetFootprint footprint;
    bool gRingSeen = false;  // some line passes a G-ring object test
};

bool IsGRingLine(std::string_view line) {
    return IsObjectLine(line, kLatitudeObject) || IsObjectLine(line, kLongitudeObject);
}

void ReadFour(TextReader& reader, std::array<double, 4>& values) {
    for (double& value : values) {
        value = reader.ReadNumber();
    }
}

// The value line of a G-ring object, one line below its OBJECT line, with
// the word Value and the equals sign read as two numbers and dropped.
void ReadSixKeepFour(TextReader& reader, std::array<double, 4>& values) {
    SkipLines(reader, 1);
    reader.ReadNumber();
    reader.ReadNumber();
    ReadFour(reader, values);
}

std::int64_t ReadCloudCover(TextReader& reader) {
    std::int64_t line = reader.Line();
    std::int64_t cloudCover = reader.ReadInteger();
    if (cloudCover < kCloudCoverMin || cloudCover > kCloudCoverMax) {
        reader.Fail(line, "cloud cover out of range: " + std::to_string(cloudCover));
    }
    return cloudCover;
}

// A scan that stopped early has not looked at the rest of the file.
bool RestHasGRing(TextReader& reader) {
    std::string line;
    while (reader.ReadLine(line)) {
        if (IsGRingLine(line)) {
            return true;
        }
    }
    return false;
}

ExactScan ScanForRsf(TextReader& reader) {
    ExactScan scan;
    std::string line;
    while (reader.ReadLine(line)) {
        if (IsObjectLine(line, kLatitudeObject)) {
            scan.gRingSeen = true;
            ReadSixKeepFour(reader, scan.footprint.latitude);
        } else if (IsObjectLine(line, kLongitudeObject)) {
            scan.gRingSeen = true;
            ReadSixKeepFour(reader, scan.footprint.longitude);
            break;
        }
    }
    return scan;
}

// The first rule that applies to a line is taken, in this order.
ExactScan ScanForPoly(TextReader& reader) {
    ExactScan scan;
    MetFootprint& found = scan.footprint;
    std::string timeLine;
    std::string dateLine;
    std::string line;
    while (reader.ReadLine(line)) {
        if (IsObjectLine(line, kLatitudeObject)) {
            scan.gRingSeen = true;
            SkipLines(reader, 1);
            ReadFour(reader, found.latitude);
        } else if (IsObjectLine(line, kLongitudeObject)) {
            scan.gRingSeen = true;
            SkipLines(reader, 1);
            ReadFour(reader, found.longitude);
        } else if (LineHas(line, "SceneCloudCoverage")) {
            if (found.cloudCover != 0) {
                break;
            }
            SkipLines(reader, 7);
            found.cloudCover = ReadCloudCover(reader);
        } else if (IsObjectLine(line, "OBJECT = QAPercentCloudCover")) {
            if (found.cloudCover != 0) {
                break;
            }
            SkipLines(reader, 1);
            reader.ReadNumber();
            reader.ReadNumber();
            found.cloudCover = ReadCloudCover(reader);
        } else if (IsObjectLine(line, "GROUP = SingleDateTime") && timeLine.empty()) {
            // Matches the group's END_GROUP line too, while no time is kept.
            SkipLines(reader, 1);
            timeLine = NextLine(reader);
        } else if (IsObjectLine(line, "OBJECT = CalendarDate") && dateLine.empty()) {
            dateLine = NextLine(reader);
        }
    }
    scan.gRingSeen = scan.gRingSeen || RestHasGRing(reader);
    found.dateText = MidText(dateLine, 21, 10);
    found.timeText = MidText(timeLine, 21, 8);
    return scan;
}

// Metafiles that spell their objects in capitals and pad the equals sign
// pass none of the exact tests; without this their footprint came out as
// zeros with no word of failure. Files the exact tests match keep their
// old reading.
MetFootprint FootprintOf(const ConversionJob& job, const ExactScan& scan, MetDetail detail) {
    MetFootprint footprint = scan.footprint;
    if (!scan.gRingSeen) {
        ReadOdlFootprint(job.SrcPath, detail, footprint);
    }
    return footprint;
}

struct PixelCorner {
    std::string_view name;
    double row;
    double column;
};

// The corner pixels of a 4200-row, 4100-column image, in G-ring order.
constexpr std::array<PixelCorner, 4> kPixelCorners = {{
    {"NW", 0, 0},
    {"NE", 0, 4099},
    {"SE", 4199, 4099},
    {"SW", 4199, 0},
}};

void WriteMetRsf(const std::string& path, const MetFootprint& footprint) {
    TextWriter rsf(path);
    WriteRsfHeader(rsf, static_cast<std::int64_t>(kPixelCorners.size()));
    for (std::size_t i = 0; i < kPixelCorners.size(); ++i) {
        const PixelCorner& corner = kPixelCorners[i];
        WriteRsfRow(rsf, corner.name, corner.row, corner.column, footprint.latitude[i],
                    footprint.longitude[i], "0.0");
    }
    rsf.Close();
}

void WriteMetPoly(const std::string& path, const MetFootprint& footprint) {
    TextWriter poly(path);
    WritePolyHead(poly, StrNumber(static_cast<double>(footprint.cloudCover)),
                  MetLabel(footprint.dateText, footprint.timeText));
    for (std::size_t i = 0; i < footprint.latitude.size(); ++i) {
        WritePolyVertex(poly, StrNumber(footprint.longitude[i]), StrNumber(footprint.latitude[i]));
    }
    poly.Close();
}

}  // namespace

void ConvertMetToRsf(ConversionJob& job, const ConversionOptions&) {
    WriteCleanCopy(job.SrcPath, job.TempFilePath, CleaningRules{});
    ExactScan scan = ScanCleanCopy(job.TempFilePath, job.SrcPath, ScanForRsf);
    WriteMetRsf(job.DstPath, FootprintOf(job, scan, MetDetail::CornersOnly));
}

void ConvertMetToPoly(ConversionJob& job, const ConversionOptions& options) {
    WriteCleanCopy(job.SrcPath, job.TempFilePath, CleaningRules{.dropValueAndQuotes = true});
    ExactScan scan = ScanCleanCopy(job.TempFilePath, job.SrcPath, ScanForPoly);
    MetFootprint footprint = FootprintOf(job, scan, MetDetail::Everything);
    if (options.L1b) {
        ApplyL1bAdjustment(footprint);
    }
    WriteMetPoly(job.DstPath, footprint);
}

}  // namespace ketrova
