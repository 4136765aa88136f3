#include "reproject/geodb.hpp"

#include <cmath>

#include "core/conversion_error.hpp"
#include "text/numbers.hpp"
#include "text/text_edit.hpp"
#include "text/text_reader.hpp"

namespace ketrova {

namespace {

constexpr std::string_view kBlanks = " \t";

std::optional<std::size_t> Find(const NameIndex& index, std::string_view name) {
    auto found = index.find(name);
    if (found == index.end()) {
        return std::nullopt;
    }
    return found->second;
}

// One line taken apart: the keyword, the quoted name and the rest.
struct RecordLine {
    std::string_view keyword;
    std::string_view name;
    std::string_view value;
};

class DatabaseReader {
  public:
    explicit DatabaseReader(const std::string& path) : reader_(path) {}

    GeoDatabase Read() {
        std::string line;
        while (reader_.ReadLine(line)) {
            std::string_view text = TrimBlanks(line);
            if (!text.empty() && text.front() != '#') {
                AddRecord(Split(text));
            }
            ++line_;
        }
        return std::move(database_);
    }

  private:
    [[noreturn]] void Fail(const std::string& description) const {
        reader_.Fail(line_, description);
    }

    RecordLine Split(std::string_view text) const {
        RecordLine record;
        std::size_t end = text.find_first_of(kBlanks);
        record.keyword = text.substr(0, end);
        std::string_view rest = end == std::string_view::npos ? "" : TrimBlanks(text.substr(end));
        if (rest.empty() || rest.front() != '"') {
            Fail("a name in double quotes must follow " + std::string(record.keyword));
        }
        std::size_t close = rest.find('"', 1);
        if (close == std::string_view::npos) {
            Fail("the name has no closing double quote");
        }
        record.name = rest.substr(1, close - 1);
        if (TrimBlanks(record.name).empty()) {
            Fail("the name is empty");
        }
        record.value = TrimBlanks(rest.substr(close + 1));
        return record;
    }

    void AddRecord(const RecordLine& record) {
        if (record.keyword == "GROUP") {
            NoValue(record);
            AddGroup(record.name);
        } else if (record.keyword == "SYSTEM") {
            AddSystem(record);
        } else if (record.keyword == "DATUM") {
            NeedValue(record, "a PROJ definition");
            Index(database_.datumIndex, record.name, database_.datums.size(), "datum");
            database_.datums.push_back({std::string(record.name), std::string(record.value)});
        } else if (record.keyword == "UNIT") {
            NeedValue(record, "its length in metres");
            Index(database_.unitIndex, record.name, database_.units.size(), "linear unit");
            database_.units.push_back({std::string(record.name), Metres(record.value)});
        } else {
            Fail("unknown record " + QuoteForMessage(record.keyword) +
                 " (GROUP, SYSTEM, DATUM or UNIT)");
        }
    }

    void AddGroup(std::string_view name) {
        Index(database_.groupIndex, name, database_.groups.size(), "group");
        database_.groups.push_back({std::string(name), {}, {}});
    }

    void AddSystem(const RecordLine& record) {
        if (database_.groups.empty()) {
            Fail("coordinate system " + QuoteForMessage(record.name) + " before any GROUP");
        }
        NeedValue(record, "a PROJ definition");
        GeoGroupRecord& group = database_.groups.back();
        Index(group.systemIndex, record.name, group.systems.size(),
              "coordinate system in group " + QuoteForMessage(group.name) + ":");
        group.systems.push_back({std::string(record.name), std::string(record.value), line_});
    }

    void Index(NameIndex& index, std::string_view name, std::size_t position,
               const std::string& kind) {
        if (!index.emplace(std::string(name), position).second) {
            Fail("a second " + kind + " named " + QuoteForMessage(name));
        }
    }

    void NoValue(const RecordLine& record) const {
        if (!record.value.empty()) {
            Fail("unexpected text after the " + std::string(record.keyword) +
                 " name: " + QuoteForMessage(record.value));
        }
    }

    void NeedValue(const RecordLine& record, const char* what) const {
        if (record.value.empty()) {
            Fail(std::string(record.keyword) + " " + QuoteForMessage(record.name) + " lacks " +
                 what);
        }
    }

    double Metres(std::string_view text) const {
        double value = IsDecimalNumber(text) ? LeadingNumber(text) : 0;
        if (!std::isfinite(value) || value <= 0) {
            Fail("a linear unit's length must be a positive number of metres, not " +
                 QuoteForMessage(text));
        }
        return value;
    }

    TextReader reader_;
    GeoDatabase database_;
    std::int64_t line_ = 1;
};

}  // namespace

std::optional<std::size_t> GeoDatabase::FindGroup(std::string_view name) const {
    return Find(groupIndex, name);
}

std::optional<std::size_t> GeoDatabase::FindSystem(std::size_t group, std::string_view name) const {
    if (group >= groups.size()) {
        return std::nullopt;
    }
    return Find(groups[group].systemIndex, name);
}

std::optional<std::size_t> GeoDatabase::FindDatum(std::string_view name) const {
    return Find(datumIndex, name);
}

std::optional<std::size_t> GeoDatabase::FindUnit(std::string_view name) const {
    return Find(unitIndex, name);
}

GeoDatabase ReadGeoDatabase(const std::string& path) {
    return DatabaseReader(path).Read();
}

}  // namespace ketrova
