#include "reproject/crs_source.hpp"

#include "formats/crs_stated.hpp"
#include "reproject/crs_pair.hpp"
#include "reproject/crs_text.hpp"
#include "reproject/geocalc.hpp"
#include "text/text_reader.hpp"

namespace ketrova {

namespace {

bool SameSystem(const ConversionJob& job, const ConversionOptions& options,
                const std::string& stated) {
    ConversionOptions probe = options;
    probe.OutputSystem = stated;
    CrsObjects systems(job, probe);
    return GeoCalc_CoordSysIsSame(systems.Source(), systems.Target()) != 0;
}

}  // namespace

ConversionOptions WithStatedInput(const ConversionJob& job, const ConversionOptions& options,
                                  const StatedCrs& stated) {
    if (!stated.Stated()) {
        return options;
    }
    // PROJ reads what a .points or a .prj holds as it stands; only a
    // MapInfo clause needs GDAL to become WKT.
    const std::string text =
        stated.form == CrsForm::MapInfoCoordSys ? CrsUserInput(stated, job.SrcPath) : stated.text;
    ConversionOptions resolved = options;
    if (!options.InputSystemGiven) {
        resolved.InputSystem = text;
        return resolved;
    }
    if (job.GeoCalcDb != 0 && !SameSystem(job, options, text)) {
        job.Warn(job.SrcPath + ": the input system " + QuoteForMessage(options.InputSystem) +
                 " is not the one the source states (" +
                 QuoteForMessage(
                     StatedCrsName(stated, stated.form == CrsForm::MapInfoCoordSys ? text : "")) +
                 "); " + QuoteForMessage(options.InputSystem) + " is used");
    }
    return resolved;
}

}  // namespace ketrova
