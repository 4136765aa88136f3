#include "formats/control_points.hpp"

#include <array>

#include "text/text_reader.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

namespace {

double NextNumber(TextReader& reader, PlainText* plain = nullptr) {
    reader.SkipBlankLines();
    return reader.ReadStrictNumber(plain);
}

void WriteRsfRowAfterLabel(TextWriter& writer, double row, double column, double mapY, double mapX,
                           std::string_view imageZ) {
    writer.Put("\" ").PutPlain(row).Put(' ').PutPlain(column);
    writer.Put(' ').Put(imageZ).Put(' ').PutPlain(mapY).Put(' ').PutPlain(mapX);
    writer.Put(" 0.00 1").EndLine();
}

void PutHeight(TextWriter& writer, double z) {
    if (z == 0) {
        writer.Put("0.00");
    } else {
        writer.PutPlain(z);
    }
}

}  // namespace

bool ReadTicRecord(TextReader& reader, TicRecord& record) {
    reader.SkipBlankLines();
    if (reader.AtEnd()) {
        return false;
    }
    // The usual record, four short decimals on one line, in one sweep.
    std::array<double, 4> values;
    std::array<PlainText, 4> texts;
    if (reader.ReadShortDecimals(4, values.data(), texts.data())) {
        record.x = values[0];
        record.y = values[1];
        record.mapX = values[2];
        record.mapY = values[3];
        record.xText = texts[0];
        record.yText = texts[1];
        record.mapXText = texts[2];
        record.mapYText = texts[3];
        return true;
    }
    record.x = NextNumber(reader, &record.xText);
    record.y = NextNumber(reader, &record.yText);
    record.mapX = NextNumber(reader, &record.mapXText);
    record.mapY = NextNumber(reader, &record.mapYText);
    return true;
}

bool ReadRsfRecord(TextReader& reader, RsfRecord& record) {
    reader.SkipBlankLines();
    if (reader.AtEnd()) {
        return false;
    }
    record.label = reader.ReadAny().text;
    record.row = NextNumber(reader, &record.rowText);
    record.column = NextNumber(reader, &record.columnText);
    record.imageZ = NextNumber(reader);
    record.mapY = NextNumber(reader, &record.mapYText);
    record.mapX = NextNumber(reader, &record.mapXText);
    record.mapZ = NextNumber(reader);
    reader.SkipBlankLines();
    record.last = reader.ReadText();
    return true;
}

void WriteTicLine(TextWriter& writer, double x, double y, double mapX, double mapY) {
    writer.PutPlain(x).Put(' ').PutPlain(y).Put(' ').PutPlain(mapX).Put(' ').PutPlain(mapY);
    writer.EndLine();
}

void WriteTicLine(TextWriter& writer, const TicRecord& point) {
    writer.PutPlain(point.x, point.xText).Put(' ').PutPlain(point.y, point.yText).Put(' ');
    writer.PutPlain(point.mapX, point.mapXText).Put(' ').PutPlain(point.mapY, point.mapYText);
    writer.EndLine();
}

void WriteRsfHeader(TextWriter& writer, std::int64_t count) {
    writer.Put("2 ").PutInteger(count).EndLine();
}

void WriteRsfRow(TextWriter& writer, std::int64_t label, double row, double column, double mapY,
                 double mapX, std::string_view imageZ) {
    writer.Put('"').PutInteger(label);
    WriteRsfRowAfterLabel(writer, row, column, mapY, mapX, imageZ);
}

void WriteRsfRow(TextWriter& writer, std::string_view label, double row, double column, double mapY,
                 double mapX, std::string_view imageZ) {
    writer.Put('"').Put(label);
    WriteRsfRowAfterLabel(writer, row, column, mapY, mapX, imageZ);
}

void WriteRsfRow(TextWriter& writer, const RsfRecord& point) {
    writer.Put('"').Put(point.label).Put("\" ").PutPlain(point.row, point.rowText).Put(' ');
    writer.PutPlain(point.column, point.columnText).Put(' ');
    PutHeight(writer, point.imageZ);
    writer.Put(' ').PutPlain(point.mapY, point.mapYText).Put(' ');
    writer.PutPlain(point.mapX, point.mapXText).Put(' ');
    PutHeight(writer, point.mapZ);
    writer.Put(' ').Put(point.last).EndLine();
}

void WriteRsfRow(TextWriter& writer, std::int64_t label, const TicRecord& point) {
    writer.Put('"').PutInteger(label).Put("\" ");
    if (point.y >= 0) {
        writer.PutPlain(point.y, point.yText);
    } else if (point.yText.size != 0) {
        // "-12.5" read as -12.5 is "12.5" negated.
        writer.Put(point.yText.View().substr(1));
    } else {
        writer.PutPlain(-point.y);
    }
    writer.Put(' ');
    writer.PutPlain(point.x, point.xText).Put(" 0.00 ").PutPlain(point.mapY, point.mapYText);
    writer.Put(' ').PutPlain(point.mapX, point.mapXText).Put(" 0.00 1").EndLine();
}

}  // namespace ketrova
