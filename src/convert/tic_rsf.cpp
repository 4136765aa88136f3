#include "convert/tic_rsf.hpp"

#include <memory>

#include "formats/control_points.hpp"
#include "text/text_reader.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

namespace {

// The TIC order of an RSF row's values: column, row, map X, map Y.
TicRecord AsTicRecord(const RsfRecord& point) {
    return {point.column,     point.row,     point.mapX,     point.mapY,
            point.columnText, point.rowText, point.mapXText, point.mapYText};
}

}  // namespace

void ConvertTicToRsf(ConversionJob& job, const ConversionOptions&) {
    // The source is opened first so that nothing is written for a source
    // that cannot be read.
    TextReader tic(job.SrcPath);
    TextWriter rsf(job.DstPath);
    WriteRsfHeader(rsf, tic.CountContentLines());
    tic.Rewind();

    TicRecord point;
    std::int64_t number = 0;
    while (ReadTicRecord(tic, point)) {
        WriteRsfRow(rsf, ++number, point);
    }
    rsf.Close();
}

void ConvertRsfToTic(ConversionJob& job, const ConversionOptions&) {
    TextReader rsf(job.SrcPath);
    TextWriter tic(job.DstPath);
    std::string header;
    rsf.ReadLine(header);

    RsfRecord point;
    while (ReadRsfRecord(rsf, point)) {
        if (point.label != "2") {
            WriteTicLine(tic, AsTicRecord(point));
        }
    }
    tic.Close();
}

}  // namespace ketrova
