#include "reproject/tic_tic.hpp"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "core/conversion_error.hpp"
#include "formats/control_points.hpp"
#include "reproject/presets.hpp"
#include "reproject/system_pair.hpp"
#include "text/numbers.hpp"
#include "text/text_reader.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

namespace {

// One TIC record as four numbers; false at the end of the file.
struct IntegerRecord {
    std::array<double, 4> values{};
    std::int64_t line = 0;  // where the record begins
};

// A 32-bit integer, rounded half to even, or the number as written.
double ReadMapValue(TextReader& tic, bool keepDecimals) {
    tic.SkipBlankLines();
    std::int64_t line = tic.Line();
    double value = tic.ReadStrictNumber();
    if (keepDecimals) {
        return value;
    }
    value = RoundHalfEven(value);
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        tic.Fail(line,
                 "value beyond the 32-bit integer range: " + QuoteForMessage(PlainNumber(value)));
    }
    return value;
}

// The image pair is rounded only when it is reprojected too: written as
// read, a pixel position keeps its fraction.
bool ReadIntegerRecord(TextReader& tic, IntegerRecord& record, const ConversionOptions& options) {
    tic.SkipBlankLines();
    if (tic.AtEnd()) {
        return false;
    }
    record.line = tic.Line();
    for (std::size_t i = 0; i < record.values.size(); ++i) {
        bool mapValue = i >= 2 || options.BothPairs;
        record.values[i] = ReadMapValue(tic, options.KeepDecimals || !mapValue);
    }
    return true;
}

}  // namespace

int OutputSystemIndex(std::string_view entry) {
    for (std::size_t i = 0; i < kOutputSystems.size(); ++i) {
        if (kOutputSystems[i].entry == entry) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string_view TargetSystemName(int index) {
    if (index < 0 || index >= static_cast<int>(kOutputSystems.size())) {
        return {};
    }
    return kOutputSystems[static_cast<std::size_t>(index)].systemName;
}

void ReprojectPairs(ConversionJob& job, const ConversionOptions& options) {
    SystemObjects systems(job, options);
    double x1 = job.ReprojSrcX1;
    double y1 = job.ReprojSrcY1;
    double x2 = job.ReprojSrcX2;
    double y2 = job.ReprojSrcY2;
    ConvertMapPair(job, systems, options, x1, y1);
    ConvertMapPair(job, systems, options, x2, y2);
    job.ReprojDstX1 = x1;
    job.ReprojDstY1 = y1;
    job.ReprojDstX2 = x2;
    job.ReprojDstY2 = y2;
}

void ReprojectMapPair(ConversionJob& job, const ConversionOptions& options) {
    SystemObjects systems(job, options);
    double x2 = job.ReprojSrcX2;
    double y2 = job.ReprojSrcY2;
    ConvertMapPair(job, systems, options, x2, y2);
    job.ReprojDstX2 = x2;
    job.ReprojDstY2 = y2;
}

void ConvertTicToTic(ConversionJob& job, const ConversionOptions& options) {
    CheckSystems(job, options);
    TextReader tic(job.SrcPath);
    TextWriter out(job.DstPath);
    IntegerRecord record;
    while (ReadIntegerRecord(tic, record, options)) {
        job.ReprojSrcX1 = record.values[0];
        job.ReprojSrcY1 = record.values[1];
        job.ReprojSrcX2 = record.values[2];
        job.ReprojSrcY2 = record.values[3];
        try {
            if (options.BothPairs) {
                ReprojectPairs(job, options);
            } else {
                ReprojectMapPair(job, options);
            }
        } catch (const ConversionError& error) {
            tic.Fail(record.line, error.Description());
        }
        // The image pair is a pixel position, not a place: a projection
        // would make nonsense of it, so it is written as read.
        if (options.BothPairs) {
            WriteTicLine(out, job.ReprojDstX1, job.ReprojDstY1, job.ReprojDstX2, job.ReprojDstY2);
        } else {
            WriteTicLine(out, record.values[0], record.values[1], job.ReprojDstX2, job.ReprojDstY2);
        }
    }
    out.Close();
}

}  // namespace ketrova
