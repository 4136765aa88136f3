#include "formats/landsat_keys.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/conversion_error.hpp"
#include "formats/xml_document.hpp"
#include "text/text_case.hpp"
#include "text/text_edit.hpp"
#include "text/text_reader.hpp"

namespace ketrova {

namespace {

constexpr std::string_view kOldRoot = "L1_METADATA_FILE";
constexpr std::string_view kRoot = "LANDSAT_METADATA_FILE";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A UTF-8 byte order mark before the first line is no part of it, as expat
// takes it before an XML document.
std::string_view WithoutByteOrderMark(std::string_view text) {
    return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}

std::string_view Unquoted(std::string_view text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

bool IsKeyName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_')) {
            return false;
        }
    }
    return true;
}

// NAME = VALUE, blanks around the equals sign or not.
bool SplitParameter(std::string_view line, std::string_view& name, std::string_view& value) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    name = TrimBlanks(line.substr(0, equals));
    value = Unquoted(TrimBlanks(line.substr(equals + 1)));
    return IsKeyName(name);
}

bool IsRootGroup(std::string_view name, std::string_view value) {
    return name == "GROUP" && (value == kOldRoot || value == kRoot);
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           EqualsIgnoringCase(text.substr(text.size() - end.size()), end);
}

void AddLeaves(LandsatKeys& keys, const XmlElement& element) {
    for (const XmlElement& child : element.children) {
        if (child.children.empty()) {
            keys.Add(child.name, std::string(TrimBlanks(child.text)), child.line, element.name);
        } else {
            AddLeaves(keys, child);
        }
    }
}

// The XML form from the reader's lines, joined so that expat's line
// numbers are the file's.
LandsatKeys ReadXmlForm(TextReader& reader) {
    const std::string& path = reader.Path();
    std::string text;
    std::string line;
    while (reader.ReadLine(line)) {
        text.append(line).push_back('\n');
    }
    const std::int64_t lastLine = reader.Line() - 1;
    XmlElement root;
    try {
        root = ParseXmlDocument(text, path);
    } catch (const ConversionError& error) {
        // expat says "no element found" of a file cut short, a line past
        // its last: say what is missing, at the line where the file ends.
        if (text.find("<LANDSAT_METADATA_FILE") != std::string::npos &&
            text.find("</LANDSAT_METADATA_FILE>") == std::string::npos) {
            throw ConversionError(path, std::min(error.Line(), lastLine),
                                  "the file ends without </LANDSAT_METADATA_FILE>: it is cut "
                                  "short (" +
                                      error.Description() + ")");
        }
        throw;
    }
    if (root.name != kRoot) {
        throw ConversionError(path, root.line,
                              "not Landsat metadata: the root element is <" + root.name +
                                  ">, not <LANDSAT_METADATA_FILE>");
    }
    LandsatKeys keys(path);
    AddLeaves(keys, root);
    return keys;
}

// The ODL form ends at its END line, after the outermost group's
// END_GROUP. A file without them is cut short, and what it lacks may be
// what a conversion needs (a corner, the ORIENTATION of a rotated scene),
// so it is refused rather than read as if it were whole. Nothing after END
// belongs to the metadata.
LandsatKeys ReadOdlForm(TextReader& reader) {
    const std::string& path = reader.Path();
    LandsatKeys keys(path);
    std::string_view root;
    bool rootClosed = false;
    bool ended = false;
    std::int64_t lastLine = 0;
    std::vector<std::string> groups;  // open within the root, innermost last
    std::string line;
    while (!ended && reader.ReadLine(line)) {
        lastLine = reader.Line() - 1;
        const std::string_view text = lastLine == 1 ? WithoutByteOrderMark(line) : line;
        std::string_view name;
        std::string_view value;
        if (TrimBlanks(text) == "END") {
            ended = true;
        } else if (!SplitParameter(text, name, value)) {
            continue;
        } else if (root.empty() && IsRootGroup(name, value)) {
            root = value == kRoot ? kRoot : kOldRoot;
        } else if (!root.empty() && name == "END_GROUP" && value == root) {
            rootClosed = true;
        } else if (name == "GROUP") {
            groups.emplace_back(value);
        } else if (name == "END_GROUP") {
            if (!groups.empty()) {
                groups.pop_back();
            }
        } else if (name != "OBJECT" && name != "END_OBJECT") {
            keys.Add(std::string(name), std::string(value), lastLine,
                     groups.empty() ? std::string(root) : groups.back());
        }
    }
    if (root.empty()) {
        throw ConversionError(path, 0,
                              "not Landsat metadata: no GROUP = L1_METADATA_FILE or "
                              "GROUP = LANDSAT_METADATA_FILE");
    }
    const std::string closing = "END_GROUP = " + std::string(root);
    if (ended && !rootClosed) {
        throw ConversionError(path, lastLine,
                              "END comes before " + closing + ": the metadata is incomplete");
    }
    if (!ended) {
        throw ConversionError(path, lastLine,
                              "the file ends without " + (rootClosed ? "" : closing + " and ") +
                                  "END: it is cut short");
    }
    return keys;
}

// Whether the first non-blank character is an XML document's.
bool LooksLikeXml(std::string_view head) {
    std::string_view text = TrimBlanks(WithoutByteOrderMark(head));
    return !text.empty() && text.front() == '<';
}

}  // namespace

const LandsatValue* LandsatKeys::Find(std::string_view key) const {
    auto found = index_.find(std::string(key));
    return found == index_.end() ? nullptr : &values_[found->second];
}

void LandsatKeys::Add(std::string key, std::string text, std::int64_t line, std::string group) {
    if (index_.contains(key)) {
        return;
    }
    index_.emplace(key, values_.size());
    values_.push_back({std::move(key), std::move(text), line, std::move(group)});
}

double LandsatKeys::Number(const LandsatValue& value) const {
    double number = 0;
    const char* begin = value.text.data();
    const char* end = begin + value.text.size();
    if (!value.text.empty() && *begin == '+') {
        ++begin;
    }
    // from_chars also takes "nan" and "inf", which no coordinate, size or
    // zone may be; a value beyond a double's range is no number either.
    auto [stop, error] = std::from_chars(begin, end, number);
    if (error == std::errc::result_out_of_range && stop == end) {
        throw ConversionError(file_, value.line,
                              "number out of range: '" + value.text + "' (" + value.key + ")");
    }
    if (error != std::errc() || stop != end || begin == end || !std::isfinite(number)) {
        throw ConversionError(file_, value.line,
                              "not a number: '" + value.text + "' (" + value.key + ")");
    }
    return number;
}

std::int64_t LandsatKeys::Count(const LandsatValue& value) const {
    std::int64_t count = 0;
    const char* begin = value.text.data();
    const char* end = begin + value.text.size();
    auto [stop, error] = std::from_chars(begin, end, count);
    if (error != std::errc() || stop != end || begin == end || count <= 0) {
        throw ConversionError(file_, value.line,
                              "not a pixel count: '" + value.text + "' (" + value.key + ")");
    }
    return count;
}

LandsatKeys ReadLandsatKeys(const std::string& path) {
    // One open: the first line with something on it tells the form, and the
    // same reader reads it from the start.
    TextReader reader(path);
    std::string first;
    while (reader.ReadLine(first) && TrimBlanks(first).empty()) {
    }
    reader.Rewind();
    return LooksLikeXml(first) ? ReadXmlForm(reader) : ReadOdlForm(reader);
}

bool IsLandsatMetadataName(std::string_view path) {
    return EndsWithIgnoringCase(path, ".L1G") || EndsWithIgnoringCase(path, "_MTL.txt") ||
           EndsWithIgnoringCase(path, "_MTL.xml");
}

}  // namespace ketrova
