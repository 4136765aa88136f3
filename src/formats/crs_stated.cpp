#include "formats/crs_stated.hpp"

#include <optional>

#include "core/conversion_error.hpp"
#include "system/file_probe.hpp"
#include "system/gdal_plugin.hpp"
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
