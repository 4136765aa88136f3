#include "app/source_crs.hpp"

#include "app/source_types.hpp"
#include "core/conversion_error.hpp"
#include "formats/crs_stated.hpp"
#include "text/text_case.hpp"

namespace ketrova {

StatedCrs SourceStatedCrs(const ConversionJob& job) {
    if (EqualsIgnoringCase(job.SrcType, "POLY")) {
        return CrsOfPrjBeside(job.SrcPath);
    }
    const SourceTypeRow* type = FindSourceType(job.SrcType);
    if (type == nullptr || type->readPoints == nullptr) {
        return {};
    }
    return type->readPoints(job).crs;
}

std::string SourceCrsName(const ConversionJob& job) {
    try {
        StatedCrs crs = SourceStatedCrs(job);
        if (!crs.Stated()) {
            return {};
        }
        std::string note;
        return StatedCrsName(crs, CrsWkt(crs, false, note));
    } catch (const ConversionError&) {
        return {};  // the run will say what is wrong with the source
    }
}

}  // namespace ketrova
