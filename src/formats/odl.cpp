#include "formats/odl.hpp"

#include "text/text_case.hpp"
#include "text/text_edit.hpp"
#include "text/text_reader.hpp"

namespace ketrova {

namespace {

// Whether a value is still open after the text read so far: inside a
// quoted string, or inside a list.
struct OpenValue {
    bool inQuote = false;
    int depth = 0;

    void Scan(std::string_view text) {
        for (char c : text) {
            if (inQuote) {
                inQuote = c != '"';
            } else if (c == '"') {
                inQuote = true;
            } else if (c == '(' || c == '{') {
                ++depth;
            } else if ((c == ')' || c == '}') && depth > 0) {
                --depth;
            }
        }
    }
    bool Open() const { return inQuote || depth > 0; }
};

bool OpensBlock(std::string_view name) {
    return OdlNameIs(name, "OBJECT") || OdlNameIs(name, "GROUP") ||
           OdlNameIs(name, "BEGIN_OBJECT") || OdlNameIs(name, "BEGIN_GROUP");
}

bool ClosesBlock(std::string_view name) {
    return OdlNameIs(name, "END_OBJECT") || OdlNameIs(name, "END_GROUP");
}

// A closing line names its block; closing that block also closes any left
// open inside it, so one missing END_OBJECT does not shift every later
// path. A closing line without a known name closes the innermost block.
void CloseBlock(std::vector<std::string>& blocks, std::string_view name) {
    for (std::size_t i = blocks.size(); i > 0; --i) {
        if (!name.empty() && OdlNameIs(blocks[i - 1], name)) {
            blocks.resize(i - 1);
            return;
        }
    }
    if (!blocks.empty()) {
        blocks.pop_back();
    }
}

}  // namespace

bool OdlNameIs(std::string_view name, std::string_view upperCase) {
    return EqualsIgnoringCase(name, upperCase);
}

std::string_view OdlUnquoted(std::string_view value) {
    value = TrimBlanks(value);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

std::vector<std::string> OdlItems(std::string_view value) {
    value = TrimBlanks(value);
    std::vector<std::string> items;
    if (value.empty() || (value.front() != '(' && value.front() != '{')) {
        items.emplace_back(OdlUnquoted(value));
        return items;
    }
    value.remove_prefix(1);
    if (!value.empty() && (value.back() == ')' || value.back() == '}')) {
        value.remove_suffix(1);
    }
    bool inQuote = false;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= value.size(); ++i) {
        if (i == value.size() || (!inQuote && value[i] == ',')) {
            items.emplace_back(OdlUnquoted(value.substr(from, i - from)));
            from = i + 1;
        } else if (value[i] == '"') {
            inQuote = !inQuote;
        }
    }
    return items;
}

void ReadOdl(const std::string& path, const std::function<void(const OdlAttribute&)>& visit) {
    TextReader reader(path);
    ReadOdl(reader, visit);
}

void ReadOdl(TextReader& reader, const std::function<void(const OdlAttribute&)>& visit) {
    std::vector<std::string> blocks;
    std::string line;
    std::string value;
    std::int64_t lineNumber = reader.Line() - 1;
    while (reader.ReadLine(line)) {
        ++lineNumber;
        std::string_view text = TrimBlanks(line);
        std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) {
            if (OdlNameIs(text, "END")) {
                return;
            }
            if (ClosesBlock(text)) {
                CloseBlock(blocks, {});
            }
            continue;
        }
        std::string name(TrimBlanks(text.substr(0, equals)));
        value.assign(TrimBlanks(text.substr(equals + 1)));
        std::int64_t start = lineNumber;
        OpenValue open;
        open.Scan(value);
        while (open.Open()) {
            if (!reader.ReadLine(line)) {
                reader.Fail(start, open.inQuote ? "quoted text not closed at end of file"
                                                : "list not closed at end of file");
            }
            ++lineNumber;
            value += '\n';
            value += line;
            open.Scan(line);
        }
        if (OpensBlock(name)) {
            blocks.emplace_back(OdlUnquoted(value));
        } else if (ClosesBlock(name)) {
            CloseBlock(blocks, OdlUnquoted(value));
        } else {
            visit(OdlAttribute{blocks, name, TrimBlanks(value), start});
        }
    }
}

}  // namespace ketrova
