#include "convert/met.hpp"

#include <algorithm>

#include "convert/met_frame.hpp"
#include "convert/met_geometry.hpp"
#include "formats/control_points.hpp"
#include "formats/met_footprint.hpp"
#include "formats/met_odl.hpp"
#include "formats/met_xml.hpp"
#include "formats/metadata_text.hpp"
#include "formats/point_tables.hpp"
#include "formats/poly.hpp"
#include "text/numbers.hpp"
#include "text/text_case.hpp"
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

// What the conversions read from a source, and how it was read.
struct MetReading {
    MetFootprint footprint;
    bool modis = false;
};

bool IsXmlSource(const std::string& path) {
    return path.size() >= 4 &&
           EqualsIgnoringCase(std::string_view(path).substr(path.size() - 4), ".xml");
}

bool IsOwnRing(const std::array<double, 4>& read, const std::vector<std::array<double, 4>>& rings) {
    return std::find(rings.begin(), rings.end(), read) != rings.end();
}

// ASTER and metafiles without a MODIS short name: the exact scan of the
// cleaned copy, its cloud cover and label. Its corners must be one of the
// file's own rings: where it read values the file does not hold (a VALUE
// in capitals, "Value=(" without blanks, a scan stopped before the ring)
// it gave zeros or shifted numbers, and the tolerant reading's ring is
// taken. Metafiles that spell their objects in capitals pass none of the
// exact tests and are read as ODL throughout.
template <class Scan>
MetFootprint ReadByExactScan(const ConversionJob& job, TextReader& source, CleaningRules rules,
                             Scan scan, const OdlGranule& odl) {
    WriteCleanCopy(source, job.TempFilePath, rules);
    ExactScan exact = ScanCleanCopy(job.TempFilePath, job.SrcPath, scan);
    MetFootprint footprint = exact.footprint;
    if (!exact.gRingSeen) {
        // What the tolerant reading finds replaces what the scan held.
        MetFootprint own = OdlFootprintOrFail(job.SrcPath, odl);
        footprint.latitude = own.latitude;
        footprint.longitude = own.longitude;
        footprint.cloudCover = own.cloudCover != 0 ? own.cloudCover : footprint.cloudCover;
        footprint.dateText = !own.dateText.empty() ? own.dateText : footprint.dateText;
        footprint.timeText = !own.timeText.empty() ? own.timeText : footprint.timeText;
    }
    footprint.shortName = odl.footprint.shortName;
    bool ownLatitudes = IsOwnRing(footprint.latitude, odl.latitudeRings);
    bool ownLongitudes = IsOwnRing(footprint.longitude, odl.longitudeRings);
    if (!ownLatitudes || !ownLongitudes) {
        MetFootprint own = OdlFootprintOrFail(job.SrcPath, odl);
        footprint.latitude = ownLatitudes ? footprint.latitude : own.latitude;
        footprint.longitude = ownLongitudes ? footprint.longitude : own.longitude;
    }
    return footprint;
}

template <class Scan>
MetReading ReadMetafile(const ConversionJob& job, MetDetail detail, CleaningRules rules,
                        Scan scan) {
    if (IsXmlSource(job.SrcPath)) {
        MetFootprint footprint = ReadXmlGranule(job.SrcPath);
        bool modis = IsModisProduct(footprint.shortName);
        return {std::move(footprint), modis};
    }
    // Opened once: the clean copy rewinds this reader, so a file put in the
    // source's place between the two readings cannot give a mix of both.
    TextReader source(job.SrcPath);
    OdlGranule odl = ReadOdlGranule(source, detail);
    if (IsModisProduct(odl.footprint.shortName)) {
        return {OdlFootprintOrFail(job.SrcPath, odl), true};
    }
    return {ReadByExactScan(job, source, rules, scan, odl), false};
}

std::string ShortNameOf(const std::string& path) {
    if (IsXmlSource(path)) {
        return XmlGranuleShortName(path);
    }
    try {
        return ReadOdlGranule(path, MetDetail::CornersOnly).footprint.shortName;
    } catch (const ConversionError&) {
        return {};
    }
}

std::string L1bRefusal(std::string_view shortName) {
    return "The L1B switch (--l1b) is for ASTER scenes only; " + std::string(shortName) +
           " is a MODIS product";
}

MetFrame FrameOf(const ConversionJob& job, const ConversionOptions& options,
                 const MetReading& reading) {
    if (!options.FrameText.empty()) {
        std::optional<MetFrame> frame = ParseFrameText(options.FrameText);
        if (!frame) {
            throw ConversionError(job.SrcPath, 0, WrongFrameText(options.FrameText));
        }
        return *frame;
    }
    if (!reading.modis) {
        return kAsterFrame;
    }
    std::optional<MetFrame> frame = ModisTileFrame(reading.footprint.shortName);
    if (!frame) {
        throw ConversionError(job.SrcPath, 0, NoModisFrameText(reading.footprint.shortName));
    }
    return *frame;
}

constexpr std::array<std::string_view, 4> kCornerNames = {"NW", "NE", "SE", "SW"};

// A MODIS ring starts where its product starts it, so its points are named
// by where they lie; an ASTER ring is named in the order the file lists it.
void WriteMetRsf(const std::string& path, const MetReading& reading, MetFrame frame) {
    const MetFootprint& footprint = reading.footprint;
    std::array<std::size_t, 4> order =
        reading.modis ? CornersByGeometry(footprint) : std::array<std::size_t, 4>{0, 1, 2, 3};
    const double lastRow = static_cast<double>(frame.rows - 1);
    const double lastColumn = static_cast<double>(frame.columns - 1);
    const std::array<std::pair<double, double>, 4> pixels = {
        {{0, 0}, {0, lastColumn}, {lastRow, lastColumn}, {lastRow, 0}}};
    std::vector<ControlPoint> points;
    for (std::size_t k = 0; k < kCornerNames.size(); ++k) {
        std::size_t i = order[k];
        points.push_back({.label = std::string(kCornerNames[k]),
                          .column = pixels[k].second,
                          .row = pixels[k].first,
                          .mapX = footprint.longitude[i],
                          .mapY = footprint.latitude[i]});
    }
    TextWriter rsf(path);
    WriteRsfRegistration(rsf, points, RsfLabels::Own, "0.0");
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

void ConvertMetToRsf(ConversionJob& job, const ConversionOptions& options) {
    MetReading reading = ReadMetafile(job, MetDetail::CornersOnly, CleaningRules{}, ScanForRsf);
    MetFrame frame = FrameOf(job, options, reading);
    WriteMetRsf(job.DstPath, reading, frame);
}

void ConvertMetToPoly(ConversionJob& job, const ConversionOptions& options) {
    MetReading reading = ReadMetafile(job, MetDetail::Everything,
                                      CleaningRules{.dropValueAndQuotes = true}, ScanForPoly);
    if (options.L1b && reading.modis) {
        throw ConversionError(job.SrcPath, 0, L1bRefusal(reading.footprint.shortName));
    }
    MetFootprint& footprint = reading.footprint;
    // Made continuous first, so that the L1B extents are measured across
    // 180 degrees too.
    footprint.longitude = ContinuousLongitudes(footprint.longitude);
    if (options.L1b) {
        ApplyL1bAdjustment(footprint);
    }
    WriteMetPoly(job.DstPath, footprint);
}

MetFootprint ReadMetFootprint(const ConversionJob& job) {
    return ReadMetafile(job, MetDetail::Everything, CleaningRules{.dropValueAndQuotes = true},
                        ScanForPoly)
        .footprint;
}

std::string MetToRsfRefusal(const ConversionJob&, const ConversionOptions& options) {
    if (!options.FrameText.empty() && !ParseFrameText(options.FrameText)) {
        return WrongFrameText(options.FrameText);
    }
    return {};
}

std::string MetToPolyRefusal(const ConversionJob& job, const ConversionOptions& options) {
    if (!options.L1b) {
        return {};
    }
    std::string shortName = ShortNameOf(job.SrcPath);
    return IsModisProduct(shortName) ? L1bRefusal(shortName) : std::string();
}

}  // namespace ketrova
