/*
 * Reads four kinds of control point source into one ControlPointSet, in which the pixel row is
 * positive downwards whatever sign the source uses. ReadControlPointSet picks the reader by the
 * source's type, and each reader reports an error rather than return a set without points. Only
 * the TAB reader fills coordSys and only the .points reader fills crsText, so at most one of them
 * is set. SystemOf later checks that text with GDAL and gives it in a form the outputs can use.
 */
#include "convert/control_point_set.hpp"

#include <cmath>
#include <string_view>

#include "core/conversion_error.hpp"
#include "formats/control_points.hpp"
#include "formats/qgis_points.hpp"
#include "system/gdal_plugin.hpp"
#include "text/numbers.hpp"
#include "text/text_case.hpp"
#include "text/text_reader.hpp"

namespace ketrova {

namespace {

// The result is a view into the argument and lives no longer than it. Text of blanks and tabs
// alone gives an empty view.
std::string_view Trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Matches a whole word in any letter case: "type" matches Type, "Types" does not. The length tests
// come first, so the character after the word is read only if there is one.
bool StartsWithWord(std::string_view text, std::string_view word) {
    return text.size() >= word.size() && EqualsIgnoringCase(text.substr(0, word.size()), word) &&
           (text.size() == word.size() || text[word.size()] == ' ' || text[word.size()] == '\t');
}

// The text between the first pair of double quotes, or what follows.
std::string QuotedValue(std::string_view text) {
    std::size_t open = text.find('"');
    // An unquoted value is taken whole, without the blanks around it.
    if (open == std::string_view::npos) {
        return std::string(Trimmed(text));
    }
    std::size_t close = text.find('"', open + 1);
    // Where the closing quote is missing, the value runs to the end of the text.
    return std::string(text.substr(
        open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
}

// "(X,Y) (px,py) Label "name"": four numbers in two parentheses.
bool ReadTabPoint(const TextReader& tab, std::int64_t line, std::string_view text,
                  ControlPoint& point) {
    // Each search starts where the one before ended, and a search from npos finds nothing. A
    // missing parenthesis therefore carries through to close2, and testing that one covers all
    // four.
    std::size_t open1 = text.find('(');
    std::size_t close1 = text.find(')', open1);
    std::size_t open2 = text.find('(', close1);
    std::size_t close2 = text.find(')', open2);
    if (close2 == std::string_view::npos) {
        tab.Fail(line, "a control point needs (X,Y) (column,row): " + QuoteForMessage(text));
    }
    // Without a comma the second field is empty and goes through the same number test as the
    // first. The test for a finite value stops numbers too large for a double.
    auto pair = [&](std::string_view inside, double& a, double& b) {
        std::size_t comma = inside.find(',');
        std::string_view first = Trimmed(inside.substr(0, comma));
        std::string_view second = comma == std::string_view::npos
                                      ? std::string_view()
                                      : Trimmed(inside.substr(comma + 1));
        for (std::string_view field : {first, second}) {
            if (!IsDecimalNumber(field) || !std::isfinite(LeadingNumber(field))) {
                tab.Fail(line, "not a number: " + QuoteForMessage(field));
            }
        }
        a = LeadingNumber(first);
        b = LeadingNumber(second);
    };
    // For (500000,4100000) (12,34) the map position is X 500000, Y 4100000 and the pixel is column
    // 12, row 34.
    pair(text.substr(open1 + 1, close1 - open1 - 1), point.mapX, point.mapY);
    pair(text.substr(open2 + 1, close2 - open2 - 1), point.column, point.row);
    std::string_view rest = text.substr(close2 + 1);
    // The 5 is the length of the keyword. Without a label the field stays empty, and TabLabel
    // later puts a numbered one in its place.
    std::size_t label = rest.find("Label");
    if (label != std::string_view::npos) {
        point.label = QuotedValue(rest.substr(label + 5));
    }
    return true;
}

// A CoordSys clause ends at the line's end or at a Units clause that
// shares its line.
std::string CoordSysClause(std::string_view text) {
    std::string clause(Trimmed(text));
    // The seven characters are a blank, the five letters of Units and the blank or quote that must
    // follow them. CoordSys Earth Projection 1, 104 Units "degree" is cut to CoordSys Earth
    // Projection 1, 104.
    for (std::size_t at = 0; at + 7 <= clause.size(); ++at) {
        if (clause[at] == ' ' &&
            EqualsIgnoringCase(std::string_view(clause).substr(at + 1, 5), "Units") &&
            (clause[at + 6] == ' ' || clause[at + 6] == '"')) {
            clause.erase(at);
            break;
        }
    }
    return clause;
}

// Lines are recognised by how they begin, in any order, and other lines are passed over. If File,
// Type or CoordSys comes more than once, the last one counts.
ControlPointSet ReadTab(const ConversionJob& job) {
    TextReader tab(job.SrcPath);
    ControlPointSet set;
    bool raster = false;
    std::int64_t lastLine = 0;
    std::string line;
    // The line number is taken before each ReadLine, so that it belongs to the line about to be
    // read and an error names the right one.
    for (std::int64_t number = tab.Line(); tab.ReadLine(line); number = tab.Line()) {
        lastLine = number;
        std::string_view text = Trimmed(line);
        if (StartsWithWord(text, "File")) {
            set.image = QuotedValue(text.substr(4));
        } else if (StartsWithWord(text, "Type")) {
            raster = EqualsIgnoringCase(QuotedValue(text.substr(4)), "RASTER");
        } else if (StartsWithWord(text, "CoordSys")) {
            // The clause keeps its keyword, which ConvertToMapInfoTab checks for before adding
            // one.
            set.coordSys = CoordSysClause(text);
        } else if (!text.empty() && text.front() == '(') {
            ControlPoint point;
            ReadTabPoint(tab, number, text, point);
            set.points.push_back(std::move(point));
        }
    }
    // Tested only after the whole table is read, since the Type line may follow the points. A
    // table of another kind is reported as such before the lack of points is.
    if (!raster) {
        tab.Fail(0, "no raster registration: no line Type \"RASTER\"");
    }
    if (set.points.empty()) {
        tab.Fail(lastLine, "no control point in the registration");
    }
    return set;
}

ControlPointSet ReadRsf(const ConversionJob& job) {
    TextReader rsf(job.SrcPath);
    std::string header;
    // The first line is a header, read only to get past it; its count is not compared with the
    // rows that follow.
    if (!rsf.ReadLine(header)) {
        rsf.Fail(1, "input past end of file");
    }
    ControlPointSet set;
    RsfRecord record;
    while (ReadRsfRecord(rsf, record)) {
        // The absolute value accepts rows written with either sign: -250 and 250 both give row
        // 250.
        set.points.push_back(
            {record.label, record.column, std::fabs(record.row), record.mapX, record.mapY});
    }
    if (set.points.empty()) {
        rsf.Fail(1, "no control point in the table");
    }
    return set;
}

ControlPointSet ReadTic(const ConversionJob& job) {
    TextReader tic(job.SrcPath);
    ControlPointSet set;
    TicRecord record;
    while (ReadTicRecord(tic, record)) {
        // A TIC holds minus the pixel row.
        set.points.push_back(
            {std::to_string(set.points.size() + 1), record.x, -record.y, record.mapX, record.mapY});
    }
    if (set.points.empty()) {
        tic.Fail(1, "no control point in the table");
    }
    return set;
}

ControlPointSet ReadPoints(const ConversionJob& job) {
    QgisPointsFile file = ReadQgisPoints(job.SrcPath);
    // The warning comes before the test for an empty set, so the count is reported even when no
    // point is left.
    if (file.disabled > 0) {
        job.Warn(QuoteNameForMessage(job.SrcTitle) + ": " + std::to_string(file.disabled) +
                 (file.disabled == 1 ? " point is" : " points are") +
                 " disabled (enable 0) and left out");
    }
    if (file.points.empty()) {
        throw ConversionError(job.SrcPath, 0, "every control point is disabled (enable 0)");
    }
    ControlPointSet set;
    set.crsText = file.system;
    for (const QgisPoint& point : file.points) {
        // The label is the point's place in the file, not in the set: with the second of three
        // points disabled, the labels are 1 and 3.
        set.points.push_back(
            {std::to_string(point.number), point.sourceX, -point.sourceY, point.mapX, point.mapY});
    }
    return set;
}

}  // namespace

ControlPointSet ReadControlPointSet(const ConversionJob& job) {
    if (EqualsIgnoringCase(job.SrcType, "TAB")) {
        return ReadTab(job);
    }
    if (EqualsIgnoringCase(job.SrcType, "RSF")) {
        return ReadRsf(job);
    }
    if (EqualsIgnoringCase(job.SrcType, "TIC")) {
        return ReadTic(job);
    }
    // Any type not matched above is read as a .points file.
    return ReadPoints(job);
}

std::string SystemOf(const ConversionJob& job, const ControlPointSet& set) {
    // A set without a system returns before GDAL is asked for, so RSF and TIC sources need no GDAL
    // here. Callers can take an empty result as "no system", because each failure below throws.
    if (!NamesSystem(set)) {
        return {};
    }
    std::string reason;
    const GdalPlugin* gdal = Gdal(&reason);
    if (gdal == nullptr) {
        throw ConversionError(job.SrcPath, 0, reason);
    }
    if (set.coordSys.empty()) {
        // Checked here, so that a system GDAL cannot read stops the run
        // rather than being dropped from the output.
        std::string error;
        // The WKT made here serves only as the test; the text of the source is what is returned.
        if (gdal->SystemToWkt(set.crsText, false, error).empty()) {
            throw ConversionError(job.SrcPath, 0, "the #CRS line: " + error);
        }
        return set.crsText;
    }
    std::string error;
    std::string wkt = gdal->CoordSysToWkt(set.coordSys, error);
    if (wkt.empty()) {
        throw ConversionError(job.SrcPath, 0, QuoteForMessage(set.coordSys) + ": " + error);
    }
    return wkt;
}

}  // namespace ketrova
