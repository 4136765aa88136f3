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
    std::string header;
    // The header is read before the destination is opened: an empty source
    // is an error and leaves an older TIC as it was.
    if (!rsf.ReadLine(header)) {
        rsf.Fail(1, "input past end of file");
    }
    TextWriter tic(job.DstPath);
    // Only the header line is skipped; every row is a point, whatever its
    // label ("2" included).
    RsfRecord point;
    while (ReadRsfRecord(rsf, point)) {
        WriteTicLine(tic, AsTicRecord(point));
    }
    tic.Close();
}

}  // namespace ketrova
