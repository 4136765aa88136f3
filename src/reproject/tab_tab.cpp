#include "reproject/tab_tab.hpp"

#include <string>
#include <vector>

#include "core/conversion_error.hpp"
#include "formats/crs_stated.hpp"
#include "formats/tab_registration.hpp"
#include "reproject/crs_pair.hpp"
#include "reproject/crs_source.hpp"
#include "reproject/crs_text.hpp"
#include "system/gdal_plugin.hpp"
#include "text/numbers.hpp"
#include "text/text_edit.hpp"
#include "text/text_reader.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

namespace {

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// The point's line with its first pair, "(X,Y)", reprojected and the rest
// of the line kept as written. The point is read as every TAB reader reads
// it, so what they refuse is refused here too.
std::string ReprojectedPointLine(const ConversionJob& job, const CrsObjects& systems,
                                 const ConversionOptions& options, const TextReader& tab,
                                 std::int64_t line, const std::string& text) {
    const std::string row = PointRowText(text);
    CheckPointRow(tab, line, row, text);
    std::size_t comma = row.find(',');
    double x = LeadingNumber(std::string_view(row).substr(0, comma));
    double y = LeadingNumber(std::string_view(row).substr(comma + 1));
    try {
        ConvertMapPair(job, systems, options, x, y);
    } catch (const ConversionError& error) {
        tab.Fail(line, error.Description());
    }
    std::size_t open = text.find('(');
    std::size_t close = text.find(')', open);
    return text.substr(0, open + 1) + PlainNumber(x) + "," + PlainNumber(y) + text.substr(close);
}

// MapInfo's clause for the system the points now stand in, made by GDAL's
// OSR; "" with the reason where there is none to be had (a preset of the
// geodetic database, which only the GeoCalc layer knows, or no GDAL).
std::string NewSystemClause(std::string_view outputSystem, std::string& why) {
    if (IsPresetCrs(outputSystem)) {
        why = "MapInfo's clause for a preset system is not written";
        return {};
    }
    return CoordSysFor(CrsDefinitionText(outputSystem), why);
}

}  // namespace

void ConvertTabToTab(ConversionJob& job, const ConversionOptions& given) {
    TextReader tab(job.SrcPath);
    // A registration is a few lines: kept until every point has converted,
    // so that a refused one leaves no half-moved copy.
    std::vector<std::string> lines;
    std::string text;
    StatedCrs stated;
    while (tab.ReadLine(text)) {
        if (!stated.Stated() && StartsWith(TrimBlanks(text), "CoordSys")) {
            stated = {CrsForm::MapInfoCoordSys, CoordSysClause(text)};
        }
        lines.push_back(text);
    }
    const ConversionOptions options = WithStatedInput(job, given, stated);
    CheckCrsPair(job, options);
    CrsObjects systems(job, options);
    std::vector<std::string> out;
    std::int64_t points = 0;
    bool droppedSystem = false;
    std::size_t systemAt = 0;  // where the old clause stood
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::int64_t line = static_cast<std::int64_t>(i) + 1;
        std::string_view trimmed = TrimBlanks(lines[i]);
        if (!trimmed.empty() && trimmed.front() == '(') {
            out.push_back(ReprojectedPointLine(job, systems, options, tab, line, lines[i]));
            ++points;
        } else if (StartsWith(trimmed, "CoordSys") ||
                   (droppedSystem && StartsWith(trimmed, "Units"))) {
            if (!droppedSystem) {
                systemAt = out.size();
            }
            droppedSystem = true;
        } else {
            out.push_back(lines[i]);
        }
    }
    if (points == 0) {
        tab.Fail(0, "the registration holds no control point");
    }
    if (droppedSystem) {
        std::string why;
        std::string clause = NewSystemClause(options.OutputSystem, why);
        if (!clause.empty()) {
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(systemAt),
                       (clause.starts_with("CoordSys") ? "  " : "  CoordSys ") + clause);
        } else {
            job.Warn(job.DstPath + ": the CoordSys clause of the old system was left out: " + why);
        }
    }
    TextWriter writer(job.DstPath);
    for (const std::string& kept : out) {
        writer.PutLine(kept);
    }
    writer.Close();
}

}  // namespace ketrova
