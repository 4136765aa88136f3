#include "reproject/tic_tic.hpp"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "core/conversion_error.hpp"
#include "formats/control_points.hpp"
#include "reproject/geocalc.hpp"
#include "reproject/presets.hpp"
#include "text/numbers.hpp"
#include "text/text_reader.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

namespace {

// The six objects one record reads, released when it is done in the order
// the calls have always used: source group, source system, datum, unit,
// target group, target system; also when a step fails.
class RecordObjects {
  public:
    RecordObjects(const ConversionJob& job, std::string_view sourceName,
                  std::string_view targetName)
        : job_(job) {
        GeoCalcHandle db = job.GeoCalcDb;
        sourceGroup() = Need(GeoCalc_CoordSysGroupRead(db, kSourceGroup, 1));
        sourceSystem() = Need(GeoCalc_CoordSysRead2(db, sourceGroup(), sourceName, 0));
        datum() = Need(GeoCalc_DatumRead(db, kDatumName, 1));
        unit() = Need(GeoCalc_LinearUnitRead(db, kUnitName, 1));
        GeoCalc_CoordSysSetGroup(sourceSystem(), sourceGroup());
        GeoCalc_CoordSysSetUnit(sourceSystem(), unit());
        targetGroup() = Need(GeoCalc_CoordSysGroupRead(db, kTargetGroup, 1));
        targetSystem() = Need(GeoCalc_CoordSysRead2(db, targetGroup(), targetName, 0));
        GeoCalc_CoordSysSetGroup(targetSystem(), targetGroup());
        GeoCalc_CoordSysSetUnit(targetSystem(), unit());
    }
    ~RecordObjects() {
        for (GeoCalcHandle handle : handles_) {
            if (handle != 0) {
                GeoCalc_ObjectRelease(handle);
            }
        }
    }
    RecordObjects(const RecordObjects&) = delete;
    RecordObjects& operator=(const RecordObjects&) = delete;

    GeoCalcHandle& sourceGroup() { return handles_[0]; }
    GeoCalcHandle& sourceSystem() { return handles_[1]; }
    GeoCalcHandle& datum() { return handles_[2]; }
    GeoCalcHandle& unit() { return handles_[3]; }
    GeoCalcHandle& targetGroup() { return handles_[4]; }
    GeoCalcHandle& targetSystem() { return handles_[5]; }

  private:
    GeoCalcHandle Need(GeoCalcHandle handle) {
        if (handle == 0) {
            std::string reason = GeoCalcLastError(job_.GeoCalcDb);
            throw ConversionError(job_.GeoCalcDbPath, 0,
                                  reason.empty() ? "the geodetic database is not open" : reason);
        }
        return handle;
    }

    const ConversionJob& job_;
    std::array<GeoCalcHandle, 6> handles_{};
};

std::string_view TargetName(const ConversionOptions& options) {
    return TargetSystemName(OutputSystemIndex(options.OutputSystem));
}

std::string PairText(double x, double y) {
    return PlainNumber(x) + " " + PlainNumber(y);
}

void ConvertPair(const ConversionJob& job, RecordObjects& objects, const ConversionOptions& options,
                 double x, double y, double& resultX, double& resultY) {
    // The layer takes a pair through one address, X before Y.
    const double source[2] = {x, y};
    double target[2] = {resultX, resultY};
    if (GeoCalc_CoordSysConvertXy(objects.sourceSystem(), source, objects.targetSystem(), target) ==
        0) {
        throw ConversionError(job.SrcPath, 0,
                              "cannot reproject the point " + PairText(x, y) + " from " +
                                  QuoteForMessage(options.InputSystem) + " into " +
                                  QuoteForMessage(TargetName(options)) + ": " +
                                  GeoCalcLastError(job.GeoCalcDb));
    }
    resultX = target[0];
    resultY = target[1];
}

// Everything a record will need, tried once before any file is touched, so
// that a name that does not serve is one clear error and not one per line.
void CheckSystems(const ConversionJob& job, const ConversionOptions& options) {
    if (options.InputSystem.empty()) {
        throw ConversionError(job.SrcPath, 0, "no input coordinate system chosen");
    }
    if (OutputSystemIndex(options.OutputSystem) < 0) {
        throw ConversionError(job.SrcPath, 0,
                              "no output coordinate system chosen (Alb-West, Alb-Syb or "
                              "Alb-East), not " +
                                  QuoteForMessage(options.OutputSystem));
    }
    if (job.GeoCalcDb == 0) {
        throw ConversionError(job.GeoCalcDbPath, 0, "no geodetic database is connected");
    }
    RecordObjects objects(job, options.InputSystem, TargetName(options));
}

// One TIC record as four 32-bit integers; false at the end of the file.
struct IntegerRecord {
    std::array<double, 4> values{};
    std::int64_t line = 0;  // where the record begins
};

double ReadInteger32(TextReader& tic) {
    tic.SkipBlankLines();
    std::int64_t line = tic.Line();
    double value = RoundHalfEven(tic.ReadStrictNumber());
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        tic.Fail(line,
                 "value beyond the 32-bit integer range: " + QuoteForMessage(PlainNumber(value)));
    }
    return value;
}

bool ReadIntegerRecord(TextReader& tic, IntegerRecord& record) {
    tic.SkipBlankLines();
    if (tic.AtEnd()) {
        return false;
    }
    record.line = tic.Line();
    for (double& value : record.values) {
        value = ReadInteger32(tic);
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
    RecordObjects objects(job, options.InputSystem, TargetName(options));
    double x1 = job.ReprojDstX1;
    double y1 = job.ReprojDstY1;
    double x2 = job.ReprojDstX2;
    double y2 = job.ReprojDstY2;
    ConvertPair(job, objects, options, job.ReprojSrcX1, job.ReprojSrcY1, x1, y1);
    ConvertPair(job, objects, options, job.ReprojSrcX2, job.ReprojSrcY2, x2, y2);
    job.ReprojDstX1 = x1;
    job.ReprojDstY1 = y1;
    job.ReprojDstX2 = x2;
    job.ReprojDstY2 = y2;
}

void ReprojectMapPair(ConversionJob& job, const ConversionOptions& options) {
    RecordObjects objects(job, options.InputSystem, TargetName(options));
    double x2 = job.ReprojDstX2;
    double y2 = job.ReprojDstY2;
    ConvertPair(job, objects, options, job.ReprojSrcX2, job.ReprojSrcY2, x2, y2);
    job.ReprojDstX2 = x2;
    job.ReprojDstY2 = y2;
}

void ConvertTicToTic(ConversionJob& job, const ConversionOptions& options) {
    CheckSystems(job, options);
    TextReader tic(job.SrcPath);
    TextWriter out(job.DstPath);
    IntegerRecord record;
    while (ReadIntegerRecord(tic, record)) {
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
