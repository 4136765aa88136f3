#include "reproject/tic_tic.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/conversion_error.hpp"
#include "formats/control_points.hpp"
#include "reproject/crs_pair.hpp"
#include "reproject/presets.hpp"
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
    CrsObjects systems(job, options);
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
    CrsObjects systems(job, options);
    double x2 = job.ReprojSrcX2;
    double y2 = job.ReprojSrcY2;
    ConvertMapPair(job, systems, options, x2, y2);
    job.ReprojDstX2 = x2;
    job.ReprojDstY2 = y2;
}

void ConvertTicToTic(ConversionJob& job, const ConversionOptions& options) {
    CheckCrsPair(job, options);
    TextReader tic(job.SrcPath);
    TextWriter out(job.DstPath);
    // A block of records at a time, its pairs converted by one call into
    // PROJ: a call a point cost more than the arithmetic. What is written
    // is what a record at a time wrote, up to the first record that fails.
    constexpr std::size_t kBlockRecords = 4096;
    const std::size_t pairsPerRecord = options.BothPairs ? 2 : 1;
    std::vector<IntegerRecord> records;
    std::vector<double> pairs;
    records.reserve(kBlockRecords);
    pairs.reserve(kBlockRecords * 4);
    for (bool more = true; more;) {
        records.clear();
        std::optional<ConversionError> unread;  // told after the records before it
        IntegerRecord record;
        while (records.size() < kBlockRecords) {
            try {
                if (!ReadIntegerRecord(tic, record, options)) {
                    more = false;
                    break;
                }
            } catch (const ConversionError& error) {
                unread = error;
                more = false;
                break;
            }
            records.push_back(record);
        }
        pairs.clear();
        for (const IntegerRecord& read : records) {
            const std::size_t first = options.BothPairs ? 0 : 2;
            pairs.insert(pairs.end(), read.values.begin() + first, read.values.end());
        }
        std::optional<ConversionError> failure;
        std::size_t converted = 0;
        if (!records.empty()) {
            try {
                CrsObjects systems(job, options);
                converted =
                    ConvertMapPairs(job, systems, options, pairs.data(), pairs.size() / 2, failure);
            } catch (const ConversionError& error) {
                failure = error;
            }
        }
        const std::size_t whole = converted / pairsPerRecord;
        for (std::size_t i = 0; i < whole; ++i) {
            const double* to = &pairs[i * 2 * pairsPerRecord];
            const IntegerRecord& read = records[i];
            // The image pair is a pixel position, not a place: a projection
            // would make nonsense of it, so it is written as read.
            if (options.BothPairs) {
                WriteTicLine(out, to[0], to[1], to[2], to[3]);
            } else {
                WriteTicLine(out, read.values[0], read.values[1], to[0], to[1]);
            }
        }
        // The job's working values, as a record at a time left them: the
        // last record read, and the last pairs converted.
        if (!records.empty()) {
            const IntegerRecord& read = records[std::min(whole, records.size() - 1)];
            job.ReprojSrcX1 = read.values[0];
            job.ReprojSrcY1 = read.values[1];
            job.ReprojSrcX2 = read.values[2];
            job.ReprojSrcY2 = read.values[3];
        }
        if (whole > 0) {
            const double* last = &pairs[(whole - 1) * 2 * pairsPerRecord];
            if (options.BothPairs) {
                job.ReprojDstX1 = last[0];
                job.ReprojDstY1 = last[1];
            }
            job.ReprojDstX2 = last[pairsPerRecord * 2 - 2];
            job.ReprojDstY2 = last[pairsPerRecord * 2 - 1];
        }
        if (failure) {
            tic.Fail(records[whole].line, failure->Description());
        }
        if (unread) {
            throw *unread;
        }
    }
    out.Close();
}

}  // namespace ketrova
