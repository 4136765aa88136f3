#include "formats/crs_stated.hpp"

#include <optional>

#include "core/conversion_error.hpp"
#include "system/file_probe.hpp"
#include "system/gdal_plugin.hpp"
#include "system/proj_library.hpp"
#include "text/text_edit.hpp"
#include "text/text_reader.hpp"

namespace ketrova {

std::string CrsUserInput(const StatedCrs& crs, const std::string& file) {
    if (!crs.Stated()) {
        return {};
    }
    const GdalPlugin& gdal = NeedGdal(file);
    std::string error;
    if (crs.form == CrsForm::MapInfoCoordSys) {
        std::string wkt = gdal.CoordSysToWkt(crs.text, error);
        if (wkt.empty()) {
            throw ConversionError(file, 0, QuoteForMessage(crs.text) + ": " + error);
        }
        return wkt;
    }
    if (gdal.CrsToWkt(crs.text, false, error).empty()) {
        throw ConversionError(file, 0, "the stated coordinate system: " + error);
    }
    return crs.text;
}

std::string CrsWkt(const StatedCrs& crs, bool wkt2, std::string& note) {
    if (!crs.Stated()) {
        return {};
    }
    const GdalPlugin* gdal = Gdal(&note);
    if (gdal == nullptr) {
        return {};
    }
    std::string error;
    std::string wkt = crs.form == CrsForm::MapInfoCoordSys ? gdal->CoordSysToWkt(crs.text, error)
                                                           : gdal->CrsToWkt(crs.text, wkt2, error);
    if (wkt.empty()) {
        note = "GDAL cannot read " + crs.text + ": " + error;
    }
    return wkt;
}

std::string CrsShownName(const std::string& text) {
    std::size_t bracket = text.find('[');
    std::size_t open = text.find('"');
    if (bracket == std::string::npos || open == std::string::npos || open < bracket) {
        return text;
    }
    std::size_t close = text.find('"', open + 1);
    return close == std::string::npos ? text : text.substr(open + 1, close - open - 1);
}

std::string StatedCrsName(const StatedCrs& crs, const std::string& wkt) {
    if (crs.form == CrsForm::UserInput && crs.text.find('[') == std::string::npos) {
        return crs.text;  // "EPSG:4326", a PROJ string: its own best name
    }
    std::string name = CrsShownName(wkt.empty() ? crs.text : wkt);
    return name.empty() || name == "unnamed" ? crs.text : name;
}

namespace {

void Quiet(void*, int, const char*) {}

// A system's map projection (its conversion, that of the system a bound
// one is bound to); none for a geographic system.
ProjObjectPtr ProjectionOf(PJ_CONTEXT* context, PJ* crs) {
    ProjObjectPtr base;
    if (Proj()->get_type(crs) == PJ_TYPE_BOUND_CRS) {
        base.reset(Proj()->get_source_crs(context, crs));
        crs = base.get();
    }
    return ProjObjectPtr(crs == nullptr ? nullptr : Proj()->crs_get_coordoperation(context, crs));
}

// Whether two systems project alike: the same method and parameters, their
// datums aside (MapInfo names some datums by their ellipsoid only).
bool ProjectAlike(const std::string& a, const std::string& b) {
    if (Proj() == nullptr) {
        return true;  // nothing to tell them apart with; GDAL made the clause
    }
    ProjContextPtr context(Proj()->context_create());
    // A system PROJ cannot read is told by the result, not on stderr.
    Proj()->log_func(context.get(), nullptr, Quiet);
    ProjObjectPtr first(Proj()->create(context.get(), a.c_str()));
    ProjObjectPtr second(Proj()->create(context.get(), b.c_str()));
    if (first == nullptr || second == nullptr) {
        return false;
    }
    ProjObjectPtr one = ProjectionOf(context.get(), first.get());
    ProjObjectPtr other = ProjectionOf(context.get(), second.get());
    if (one == nullptr || other == nullptr) {
        return one == nullptr && other == nullptr;
    }
    return Proj()->is_equivalent_to(one.get(), other.get(), PJ_COMP_EQUIVALENT) != 0;
}

}  // namespace

std::string CoordSysFor(const std::string& crs, std::string& why) {
    const GdalPlugin* gdal = Gdal(&why);
    if (gdal == nullptr) {
        return {};
    }
    std::string clause = gdal->CrsToCoordSys(crs, why);
    if (clause.empty()) {
        return {};
    }
    std::string error;
    std::string back =
        gdal->CoordSysToWkt(clause.starts_with("CoordSys") ? clause : "CoordSys " + clause, error);
    if (back.empty() || !ProjectAlike(crs, back)) {
        why = "MapInfo's clause for it (" + clause + ") cannot hold all of its parameters";
        return {};
    }
    return clause;
}

StatedCrs CrsOfPrjBeside(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    std::optional<std::string> prj = FindInAnyCase(path.substr(0, dot + 1), "prj");
    if (!prj) {
        return {};
    }
    TextReader reader(*prj);
    std::string text;
    std::string line;
    while (reader.ReadLine(line)) {
        text += line;
        text += '\n';
    }
    std::string_view trimmed = TrimBlanks(text);
    if (trimmed.empty()) {
        return {};
    }
    return {CrsForm::UserInput, std::string(trimmed)};
}

}  // namespace ketrova
