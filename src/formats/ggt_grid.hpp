#pragma once

#include "system/scratch_file.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/conversion_error.hpp"
#include "text/numbers.hpp"
#include "text/text_reader.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

// One field of a grid record, read as a field of any kind. A number's
// text is always its PlainNumber: kept in place when its digits spell it,
// or formatted only when asked for, so the millions of fields that grid
// passes read and never write cost no string.
struct GridField {
    bool isNumber = false;
    double number = 0;
    PlainText plain;           // a number's text, when it has one here
    mutable std::string text;  // the text otherwise
    mutable bool formatLater = false;

    std::string_view Text() const;
    void Assign(AnyField& field);  // takes the field's text
};

// One GGT record: four fields of any kind. A node holds its image column,
// image row and two map coordinates; the header and the trailer, read the
// same way, give records of text.
struct GridRecord {
    std::array<GridField, 4> field;
};

// A text field is neither equal to nor greater than any number, so no
// search stops on one.
bool FieldEquals(const GridField& field, double value);
bool FieldGreater(const GridField& field, double value);
void SetNumber(GridField& field, double value);
// Raises `largest` to the field rounded half to even when the field is a
// greater number that fits.
void RaiseTo(std::int64_t& largest, const GridField& field);
bool IsNode(const GridRecord& record, double column, double row);

// A number in PrintNumber form, a text field unchanged: how grid fields go
// into the scratch file.
void PutPrintField(TextWriter& writer, const GridField& field);

// The next four fields; a failure is a ConversionError.
void ReadGridRecord(TextReader& reader, GridRecord& record);

// A GGT source read the forgiving way that the grid conversions need:
// from the first node on, a read that fails leaves the record as it was
// and the reading carries on. Every search ends where the source ends,
// with an error that says what was not found.
class GridReader {
  public:
    explicit GridReader(const std::string& path) : text_(path) {}

    // The four header lines, dropped whole; a source that ends first is an
    // error, as it is before the first node.
    void DropHeader();

    bool AtEnd() { return text_.AtEnd(); }
    // Each pass over the source reads it again from its first byte.
    void Rewind() { text_.Rewind(); }
    TextReader& Text() { return text_; }

    // False when the read failed and the record was left as it was.
    // Numbers' texts are formatted when first asked for.
    bool Read(GridRecord& record);
    // Up to `count` reads into the record; reads past the end would change
    // nothing, so the skipping stops there.
    void SkipRecords(GridRecord& record, std::int64_t count);
    void SkipLines(std::int64_t count);
    // Integer fields; false, and the targets partly read, when one fails.
    template <std::size_t Count>
    bool ReadIntegers(std::array<std::int64_t, Count>& values) {
        try {
            for (std::int64_t& value : values) {
                value = text_.ReadInteger();
            }
            return true;
        } catch (const ReadFailure&) {
            throw;
        } catch (const ConversionError&) {
            return false;
        }
    }

    // Reads on into the record until `holds` is true of it, testing before
    // each read. At the end of the source: "grid has no " + describe().
    template <typename Holds, typename Describe>
    void ReadUntil(GridRecord& record, Holds holds, Describe describe) {
        while (!holds(record)) {
            if (text_.AtEnd()) {
                NotFound(describe());
            }
            Read(record);
        }
    }

    // "grid has no " + what, at the line where the source ended.
    [[noreturn]] void NotFound(const std::string& what) const;

  private:
    TextReader text_;
    std::array<AnyField, 4> pending_;
};

// The largest image column and row of the nodes, up to the end of the
// source or the trailer record whose second field begins with "NX".
struct GridExtent {
    std::int64_t maxColumn = 0;
    std::int64_t maxRow = 0;
};
GridExtent ReadGridExtent(GridReader& grid);

// Reads on until the record is the node that ends the first node row.
void FindFirstRowEnd(GridReader& grid, GridRecord& record, std::int64_t maxColumn);

}  // namespace ketrova
