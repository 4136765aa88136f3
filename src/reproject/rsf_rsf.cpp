#include "reproject/rsf_rsf.hpp"

#include <string>

#include "core/conversion_error.hpp"
#include "formats/control_points.hpp"
#include "reproject/crs_pair.hpp"
#include "text/text_reader.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

void ConvertRsfToRsf(ConversionJob& job, const ConversionOptions& options) {
    CheckCrsPair(job, options);
    CrsObjects systems(job, options);
    TextReader rsf(job.SrcPath);
    std::string header;
    if (!rsf.ReadLine(header)) {
        rsf.Fail(1, "input past end of file");
    }
    TextWriter out(job.DstPath);
    out.PutLine(header);
    RsfRecord point;
    while (true) {
        rsf.SkipBlankLines();
        std::int64_t line = rsf.Line();
        if (!ReadRsfRecord(rsf, point)) {
            break;
        }
        // The copied spelling would be the old value's.
        point.mapXText = {};
        point.mapYText = {};
        try {
            ConvertMapPair(job, systems, options, point.mapX, point.mapY);
        } catch (const ConversionError& error) {
            rsf.Fail(line, error.Description());
        }
        WriteRsfRow(out, point);
    }
    out.Close();
}

}  // namespace ketrova
