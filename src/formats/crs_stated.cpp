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
    std::string wkt = crs.form == CrsForm::MapInfoCoordSys
                          ? gdal->CoordSysToWkt(crs.text, error)
                          : gdal->CrsToWkt(crs.text, wkt2, error);
    if (wkt.empty()) {
        note = "GDAL cannot read " + crs.text + ": " + error;
    }
    return wkt;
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
