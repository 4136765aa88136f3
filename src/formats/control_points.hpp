#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/numbers.hpp"

namespace ketrova {

class TextReader;
class TextWriter;

// A TIC record: image x and y, map X and Y, each with its PlainNumber
// text when the file spells it (a copied value is written without being
// formatted again).
struct TicRecord {
    double x = 0;
    double y = 0;
    double mapX = 0;
    double mapY = 0;
    PlainText xText, yText, mapXText, mapYText;
};

// An RSF point row: label, image row and column, image z, map Y and X,
// map z, and the last field as text.
struct RsfRecord {
    std::string label;
    double row = 0;
    double column = 0;
    double imageZ = 0;
    double mapY = 0;
    double mapX = 0;
    double mapZ = 0;
    std::string last;
    PlainText rowText, columnText, mapYText, mapXText;
};

// Records are counted in fields, not lines, and a line of blanks and tabs
// is no record. Both return false when the file ends before the next
// record begins; a record cut short is a ConversionError.
bool ReadTicRecord(TextReader& reader, TicRecord& record);
bool ReadRsfRecord(TextReader& reader, RsfRecord& record);

// One TIC line: x, y, map X, map Y in PlainNumber form (the record's own
// spelling where it has one).
void WriteTicLine(TextWriter& writer, double x, double y, double mapX, double mapY);
void WriteTicLine(TextWriter& writer, const TicRecord& point);

// "2 " and the number of point rows.
void WriteRsfHeader(TextWriter& writer, std::int64_t count);
// One point row with the numbers in PlainNumber form, image z as given,
// map z "0.00" and the constant 1.
void WriteRsfRow(TextWriter& writer, std::int64_t label, double row, double column, double mapY,
                 double mapX, std::string_view imageZ = "0.00");
// The same row under a label of letters ("NW", "SE", ...), quoted likewise.
void WriteRsfRow(TextWriter& writer, std::string_view label, double row, double column, double mapY,
                 double mapX, std::string_view imageZ = "0.00");

// A row as read: the label quoted, the numbers in PlainNumber form (a z of
// 0 as "0.00", as every row is written), the last field as read.
void WriteRsfRow(TextWriter& writer, const RsfRecord& point);

// The same row from a TIC record: image row |y|, image column x, map Y, map X.
void WriteRsfRow(TextWriter& writer, std::int64_t label, const TicRecord& point);

}  // namespace ketrova
