#include "formats/landsat_keys.hpp"

#include <charconv>
#include <fstream>

#include "core/conversion_error.hpp"
#include "formats/xml_document.hpp"
#include "text/text_case.hpp"
#include "text/text_edit.hpp"
#include "text/text_reader.hpp"

namespace ketrova {

namespace {

constexpr std::string_view kOldRoot = "L1_METADATA_FILE";
constexpr std::string_view kRoot = "LANDSAT_METADATA_FILE";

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
            keys.Add(child.name, std::string(TrimBlanks(child.text)), child.line);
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
    XmlElement root = ParseXmlDocument(text, path);
    if (root.name != kRoot) {
        throw ConversionError(path, root.line,
                              "not Landsat metadata: the root element is <" + root.name +
                                  ">, not <LANDSAT_METADATA_FILE>");
    }
    LandsatKeys keys(path);
    AddLeaves(keys, root);
    return keys;
}

LandsatKeys ReadOdlForm(TextReader& reader) {
    const std::string& path = reader.Path();
    LandsatKeys keys(path);
    bool inRoot = false;
    std::string line;
    while (reader.ReadLine(line)) {
        std::string_view name;
        std::string_view value;
        if (!SplitParameter(line, name, value)) {
            continue;
        }
        if (IsRootGroup(name, value)) {
            inRoot = true;
        } else if (name != "GROUP" && name != "END_GROUP" && name != "OBJECT" &&
                   name != "END_OBJECT") {
            keys.Add(std::string(name), std::string(value), reader.Line() - 1);
        }
    }
    if (!inRoot) {
        throw ConversionError(path, 0,
                              "not Landsat metadata: no GROUP = L1_METADATA_FILE or "
                              "GROUP = LANDSAT_METADATA_FILE");
    }
    return keys;
}

// The first non-blank character of the file's head, and the head itself.
bool LooksLikeXml(std::string_view head) {
    std::string_view text = TrimBlanks(head);
    return !text.empty() && text.front() == '<';
}

std::string FileHead(const std::string& path, std::size_t size) {
    std::ifstream in(path, std::ios::binary);
    std::string head(size, '\0');
    in.read(head.data(), static_cast<std::streamsize>(size));
    head.resize(in ? size : static_cast<std::size_t>(in.gcount()));
    return head;
}

}  // namespace

const LandsatValue* LandsatKeys::Find(std::string_view key) const {
    auto found = index_.find(std::string(key));
    return found == index_.end() ? nullptr : &values_[found->second];
}

void LandsatKeys::Add(std::string key, std::string text, std::int64_t line) {
    if (index_.contains(key)) {
        return;
    }
    index_.emplace(key, values_.size());
    values_.push_back({std::move(key), std::move(text), line});
}

double LandsatKeys::Number(const LandsatValue& value) const {
    double number = 0;
    const char* begin = value.text.data();
    const char* end = begin + value.text.size();
    if (!value.text.empty() && *begin == '+') {
        ++begin;
    }
    auto [stop, error] = std::from_chars(begin, end, number);
    if (error != std::errc() || stop != end || begin == end) {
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

bool IsLandsatMetadata(const std::string& path) {
    if (!EndsWithIgnoringCase(path, ".L1G") && !EndsWithIgnoringCase(path, "_MTL.txt") &&
        !EndsWithIgnoringCase(path, "_MTL.xml")) {
        return false;
    }
    const std::string head = FileHead(path, 4096);
    if (LooksLikeXml(head)) {
        return head.find("<LANDSAT_METADATA_FILE>") != std::string::npos;
    }
    std::size_t start = 0;
    while (start < head.size()) {
        std::size_t end = head.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            end = head.size();
        }
        std::string_view name;
        std::string_view value;
        if (SplitParameter(std::string_view(head).substr(start, end - start), name, value) &&
            IsRootGroup(name, value)) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace ketrova
