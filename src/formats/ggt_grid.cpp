#include "formats/ggt_grid.hpp"

#include <cstdio>

#include "text/numbers.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

namespace {

constexpr int kHeaderLines = 4;

bool BeginsWithNx(const GridField& field) {
    return !field.isNumber && field.Text().starts_with("NX");
}

}  // namespace

std::string_view GridField::Text() const {
    if (plain.size != 0) {
        return plain.View();
    }
    if (formatLater) {
        text = PlainNumber(number);
        formatLater = false;
    }
    return text;
}

void GridField::Assign(AnyField& field) {
    isNumber = field.isNumber;
    number = field.number;
    plain.size = 0;
    formatLater = false;
    text.swap(field.text);
}

bool FieldEquals(const GridField& field, double value) {
    return field.isNumber && field.number == value;
}

bool FieldGreater(const GridField& field, double value) {
    return field.isNumber && field.number > value;
}

void SetNumber(GridField& field, double value) {
    field.isNumber = true;
    field.number = value;
    field.plain.size = 0;
    field.formatLater = false;
    field.text = PlainNumber(value);
}

void RaiseTo(std::int64_t& largest, const GridField& field) {
    std::int64_t rounded = 0;
    if (FieldGreater(field, static_cast<double>(largest)) && ToInteger(field.number, rounded)) {
        largest = rounded;
    }
}

bool IsNode(const GridRecord& record, double column, double row) {
    return FieldEquals(record.field[0], column) && FieldEquals(record.field[1], row);
}

void PutPrintField(TextWriter& writer, const GridField& field) {
    if (field.isNumber) {
        writer.PutPrint(field.number);
    } else {
        writer.Put(field.Text());
    }
}

namespace {

// Four short decimals in the buffer, the usual node, in one sweep; false
// when the record must be read field by field. Their texts are spelled
// now when `spell`, formatted when asked for otherwise.
bool ReadNode(TextReader& reader, GridRecord& record, bool spell) {
    std::array<double, 4> values;
    std::array<PlainText, 4> texts;
    if (!reader.ReadShortDecimals(4, values.data(), spell ? texts.data() : nullptr)) {
        return false;
    }
    for (std::size_t i = 0; i < record.field.size(); ++i) {
        GridField& field = record.field[i];
        field.isNumber = true;
        field.number = values[i];
        field.plain.size = spell ? texts[i].size : 0;
        if (field.plain.size != 0) {
            field.plain = texts[i];
        }
        field.formatLater = field.plain.size == 0;
    }
    return true;
}

}  // namespace

void ReadGridRecord(TextReader& reader, GridRecord& record) {
    if (ReadNode(reader, record, true)) {
        return;
    }
    for (GridField& field : record.field) {
        AnyField any;
        reader.ReadAny(any);
        field.Assign(any);
    }
}

void GridReader::DropHeader() {
    std::string line;
    for (int i = 0; i < kHeaderLines; ++i) {
        if (!text_.ReadLine(line)) {
            std::int64_t last = text_.Line() > 1 ? text_.Line() - 1 : 1;
            text_.Fail(last, "input past end of file (a grid begins after four header lines)");
        }
    }
}

bool GridReader::Read(GridRecord& record) {
    if (text_.AtEnd()) {
        return false;
    }
    // A node read in one sweep cannot fail: straight into the record.
    if (ReadNode(text_, record, false)) {
        return true;
    }
    try {
        for (AnyField& field : pending_) {
            text_.ReadAny(field);
        }
    } catch (const ReadFailure&) {
        throw;
    } catch (const ConversionError&) {
        return false;
    }
    for (std::size_t i = 0; i < record.field.size(); ++i) {
        record.field[i].Assign(pending_[i]);
    }
    return true;
}

void GridReader::SkipRecords(GridRecord& record, std::int64_t count) {
    for (std::int64_t i = 0; i < count && !text_.AtEnd(); ++i) {
        Read(record);
    }
}

void GridReader::SkipLines(std::int64_t count) {
    bool empty = false;
    for (std::int64_t i = 0; i < count && text_.SkipLine(empty); ++i) {
    }
}

void GridReader::NotFound(const std::string& what) const {
    std::int64_t last = text_.Line() > 1 ? text_.Line() - 1 : 1;
    throw ConversionError(text_.Path(), last, "grid has no " + what);
}

GridExtent ReadGridExtent(GridReader& grid) {
    grid.Rewind();
    grid.DropHeader();
    GridExtent extent;
    GridRecord record;
    while (!grid.AtEnd()) {
        if (!grid.Read(record)) {
            continue;
        }
        if (BeginsWithNx(record.field[1])) {
            break;
        }
        RaiseTo(extent.maxColumn, record.field[0]);
        RaiseTo(extent.maxRow, record.field[1]);
    }
    return extent;
}

void FindFirstRowEnd(GridReader& grid, GridRecord& record, std::int64_t maxColumn) {
    grid.ReadUntil(
        record,
        [maxColumn](const GridRecord& r) { return IsNode(r, static_cast<double>(maxColumn), 0); },
        [maxColumn] { return "node at column " + std::to_string(maxColumn) + ", row 0"; });
}

}  // namespace ketrova
