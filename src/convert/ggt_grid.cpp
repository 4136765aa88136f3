#include "convert/ggt_grid.hpp"

#include <cstdio>

#include "text/numbers.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

namespace {

constexpr int kHeaderLines = 4;

bool BeginsWithNx(const AnyField& field) {
    return !field.isNumber && field.text.starts_with("NX");
}

}  // namespace

bool FieldEquals(const AnyField& field, double value) {
    return field.isNumber && field.number == value;
}

bool FieldGreater(const AnyField& field, double value) {
    return field.isNumber && field.number > value;
}

void SetNumber(AnyField& field, double value) {
    field.isNumber = true;
    field.number = value;
    field.text = PlainNumber(value);
}

void RaiseTo(std::int64_t& largest, const AnyField& field) {
    std::int64_t rounded = 0;
    if (FieldGreater(field, static_cast<double>(largest)) && ToInteger(field.number, rounded)) {
        largest = rounded;
    }
}

bool IsNode(const GridRecord& record, double column, double row) {
    return FieldEquals(record.field[0], column) && FieldEquals(record.field[1], row);
}

void PutPrintField(TextWriter& writer, const AnyField& field) {
    if (field.isNumber) {
        writer.PutPrint(field.number);
    } else {
        writer.Put(field.text);
    }
}

void ReadGridRecord(TextReader& reader, GridRecord& record) {
    for (AnyField& field : record.field) {
        reader.ReadAny(field);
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
    try {
        ReadGridRecord(text_, pending_);
    } catch (const ReadFailure&) {
        throw;
    } catch (const ConversionError&) {
        return false;
    }
    // Swapped field by field: the texts trade buffers instead of moving
    // through a temporary, and this is the inner loop of every grid pass.
    for (std::size_t i = 0; i < record.field.size(); ++i) {
        AnyField& to = record.field[i];
        AnyField& from = pending_.field[i];
        to.isNumber = from.isNumber;
        to.number = from.number;
        to.text.swap(from.text);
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
        record, [maxColumn](const GridRecord& r) { return IsNode(r, maxColumn, 0); },
        [maxColumn] { return "node at column " + std::to_string(maxColumn) + ", row 0"; });
}

}  // namespace ketrova
