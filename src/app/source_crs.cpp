#include "app/source_crs.hpp"

#include "app/source_types.hpp"
#include "core/conversion_error.hpp"
#include "formats/crs_stated.hpp"
#include "reproject/crs_text.hpp"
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
        if (crs.form == CrsForm::UserInput && crs.text.find('[') == std::string::npos) {
            return crs.text;  // "EPSG:4326", a PROJ string: its own best name
        }
        std::string note;
        std::string wkt = CrsWkt(crs, false, note);
        std::string name = CrsShownName(wkt.empty() ? crs.text : wkt);
        // GDAL names a system it reads from a MapInfo clause "unnamed":
        // the clause says more.
        return name.empty() || name == "unnamed" ? crs.text : name;
    } catch (const ConversionError&) {
        return {};  // the run will say what is wrong with the source
    }
}

}  // namespace ketrova
