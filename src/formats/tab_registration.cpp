#include "formats/tab_registration.hpp"

#include <array>
#include <cmath>

#include "formats/qgis_points.hpp"
#include "text/numbers.hpp"
#include "text/text_case.hpp"
#include "text/text_edit.hpp"
#include "text/text_reader.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

namespace {

std::string_view TrimmedStart(std::string_view line) {
    std::size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

// The first word of a line and what follows it, blanks around removed.
bool StartsWithWord(std::string_view line, std::string_view word, std::string_view& rest) {
    std::string_view text = TrimmedStart(line);
    if (text.size() < word.size() || !EqualsIgnoringCase(text.substr(0, word.size()), word) ||
        (text.size() > word.size() && text[word.size()] != ' ' && text[word.size()] != '\t')) {
        return false;
    }
    rest = TrimmedStart(text.substr(word.size()));
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) {
        rest.remove_suffix(1);
    }
    return true;
}

// A value as MapInfo writes it, quoted or not: its first word.
std::string Unquoted(std::string_view value) {
    if (value.starts_with('"')) {
        std::size_t close = value.find('"', 1);
        return std::string(value.substr(1, close == std::string_view::npos ? close : close - 1));
    }
    return std::string(value.substr(0, value.find_first_of(" \t")));
}

// The name in Label "...", or "" when the point has none.
std::string PointLabel(std::string_view line) {
    std::size_t label = line.find("Label");
    if (label == std::string_view::npos) {
        return {};
    }
    return Unquoted(TrimmedStart(line.substr(label + 5)));
}

std::array<double, 4> RowNumbers(std::string_view row) {
    std::array<double, 4> numbers{};
    std::size_t start = 0;
    for (double& number : numbers) {
        std::size_t comma = row.find(',', start);
        number = LeadingNumber(row.substr(start, comma - start));
        start = comma + 1;
    }
    return numbers;
}

}  // namespace

bool IsControlPointLine(std::string_view line) {
    return TrimmedStart(line).starts_with('(');
}

// MapInfo writes a control point as "(X,Y) (px,py) Label "name","; the
// two pairs joined into one list, the parentheses and the name dropped.
std::string PointRowText(std::string_view line) {
    // One sweep for what was five replacements in turn: blanks and tabs
    // out, then ")(" (blanks between them gone) a comma, then the other
    // parentheses out.
    std::string text;
    text.reserve(line.size());
    bool closed = false;  // a ")" held back: a "(" next makes it the comma
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            continue;
        }
        // A parenthesis that opens the second pair parts it from the first,
        // also where the first lacks its ")" (as GDAL reads such a line).
        if (c == '(' && (closed || (!text.empty() && text.back() != ','))) {
            text += ',';
            closed = false;
            continue;
        }
        closed = c == ')';
        if (c != '(' && c != ')') {
            text += c;
        }
    }
    std::size_t label = text.find("Label");
    if (label != std::string::npos) {
        text.erase(label);
    }
    return text;
}

// A field more or less would shift every later row, a word would read as
// zero.
void CheckPointRow(const TextReader& tab, std::int64_t line, std::string_view row,
                   std::string_view asRead) {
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
                           QuoteForMessage(TrimBlanks(asRead)));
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

void RefuseVectorTable(const TextReader& tab, std::int64_t line, std::string_view text) {
    std::string_view value;
    if (!StartsWithWord(text, "Type", value)) {
        return;
    }
    std::string type = Unquoted(value);
    if (!EqualsIgnoringCase(type, "RASTER")) {
        tab.Fail(line, "not a raster registration: a MapInfo table of type " +
                           QuoteForMessage(type) + " places no image");
    }
}

namespace {

constexpr std::array<std::string_view, 8> kHeaderWords = {
    "version", "table", "charset", "Definition", "File", "Type", "CoordSys", "Units"};

bool HoldsHeaderWord(std::string_view line) {
    for (std::string_view word : kHeaderWords) {
        if (line.find(word) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// A MapInfo label: double quotes cannot stand in it.
std::string TabLabel(const std::string& label, std::size_t number) {
    std::string text = label.empty() ? "Pt " + std::to_string(number) : label;
    for (char& c : text) {
        c = c == '"' ? '\'' : c;
    }
    return text;
}

}  // namespace

// The clause as written, Units and all: a NonEarth system is nothing
// without its unit, and GDAL reads an Earth clause's Units as its own.
std::string CoordSysClause(std::string_view line) {
    std::string clause(TrimmedStart(line));
    while (!clause.empty() && (clause.back() == ' ' || clause.back() == '\t')) {
        clause.pop_back();
    }
    return clause;
}

Registration ReadTabRegistration(const std::string& path, const TabReading& reading) {
    TextReader tab(path);
    Registration registration;
    std::string line;
    for (std::int64_t number = tab.Line(); tab.ReadLine(line); number = tab.Line()) {
        registration.lastLine = number;
        std::string_view rest;
        RefuseVectorTable(tab, number, line);
        if (reading.dropLinesWithHeaderWords && HoldsHeaderWord(line)) {
            continue;
        }
        if (IsControlPointLine(line)) {
            std::string row = PointRowText(line);
            CheckPointRow(tab, number, row, line);
            if (reading.pointRow) {
                reading.pointRow(row);
            }
            std::array<double, 4> values = RowNumbers(row);
            registration.points.push_back({.label = PointLabel(line),
                                           .column = values[2],
                                           .row = values[3],
                                           .mapX = values[0],
                                           .mapY = values[1],
                                           .line = number});
        } else if (StartsWithWord(line, "File", rest) && registration.image.name.empty()) {
            registration.image.name = Unquoted(rest);
        } else if (StartsWithWord(line, "CoordSys", rest) && !registration.crs.Stated()) {
            registration.crs = {CrsForm::MapInfoCoordSys, CoordSysClause(line)};
        }
    }
    if (registration.points.empty()) {
        tab.Fail(registration.lastLine, "no control point in the registration");
    }
    return registration;
}

void WriteTabRegistration(TextWriter& tab, const std::vector<ControlPoint>& points,
                          const std::string& image, const std::string& coordSys) {
    tab.PutLine("!table").PutLine("!version 300").PutLine("!charset WindowsLatin1").EndLine();
    tab.PutLine("Definition Table");
    tab.Put("  File \"").Put(image).PutLine("\"");
    tab.PutLine("  Type \"RASTER\"");
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ControlPoint& point = points[i];
        tab.Put("  (").Put(ExactNumber(point.mapX)).Put(',').Put(ExactNumber(point.mapY));
        tab.Put(") (").Put(ExactNumber(point.column)).Put(',').Put(ExactNumber(point.row));
        tab.Put(") Label \"").Put(TabLabel(point.label, i + 1)).Put('"');
        tab.PutLine(i + 1 < points.size() ? "," : "");
    }
    if (!coordSys.empty()) {
        // OSR gives the clause without its keyword.
        tab.Put(coordSys.starts_with("CoordSys") ? "  " : "  CoordSys ").PutLine(coordSys);
    }
}

}  // namespace ketrova
