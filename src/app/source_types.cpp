#include "app/source_types.hpp"

#include <array>

#include "convert/met_xml.hpp"
#include "text/text_case.hpp"

namespace ketrova {

namespace {

bool IsPointsFileName(const std::string& path) {
    return path.size() > 7 &&
           EqualsIgnoringCase(std::string_view(path).substr(path.size() - 7), ".points");
}

constexpr std::array<SourceTypeRow, 11> kSourceTypes = {{
    {"TIC", "Image Transformer reference file (TIC)", "Image Transformer TIC (*.tic) |*.tic|"},
    {"RSF", "Geographic Transformer reference file (RSF)",
     "Geographic Transformer RSF (*.rsf) |*.rsf|"},
    {"GGT", "Image Transformer matrix file (GGT)",
     "ScanView Transformation Matrix (*.ggt) |*.ggt|"},
    {"LND", "Landsat7 reference information table (LND)",
     "Landsat group refence information (*.lnd)|*.lnd|"},
    {"TAB", "Mapinfo reference file (TAB)", "Mapinfo reference file (*.tab)|*.tab|"},
    {"MET", "HDF-EOS Metafile", "HDF-EOS Metafile (*.met)|*.met|"},
    {"L1G", "L1G metadata container",
     "Landsat metadata (*.l1g *.L1G *_mtl.txt *_MTL.txt *_mtl.xml *_MTL.xml)|"
     "*.l1g *.L1G *_mtl.txt *_MTL.txt *_mtl.xml *_MTL.xml|"},
    {"GLCF", "GLCF metadata container", "GLCF metadata container (*.glcf)|*.glcf|"},
    // The metafile as ECS XML; other XML is no source.
    {"XML", "HDF-EOS Metafile (ECS XML)", "ECS granule metadata (*.xml)|*.xml|",
     IsGranuleMetadataXml},
    // QGIS georeferencer control points: "NTS", the last three letters of
    // ".points", and only under that whole extension.
    {"NTS", "QGIS georeferencer points (.points)", "QGIS georeferencer points (*.points)|*.points|",
     IsPointsFileName},
    // Reprojected into POLY only.
    {"POLY", "Polygons for Arcview (POLY)", "Polygon outlines for Arcview (*.poly)|*.poly|"},
}};

}  // namespace

std::span<const SourceTypeRow> SourceTypes() {
    return kSourceTypes;
}

const SourceTypeRow* FindSourceType(std::string_view srcType) {
    for (const SourceTypeRow& row : kSourceTypes) {
        if (EqualsIgnoringCase(row.code, srcType)) {
            return &row;
        }
    }
    return nullptr;
}

const std::string& SourceFilter() {
    static const std::string filter = [] {
        std::string text;
        for (const SourceTypeRow& row : kSourceTypes) {
            text += row.filter;
        }
        return text;
    }();
    return filter;
}

const std::string& SourceTypeList() {
    static const std::string list = [] {
        std::string text;
        for (const SourceTypeRow& row : kSourceTypes) {
            text += text.empty() ? "" : ", ";
            text += row.code;
        }
        return text;
    }();
    return list;
}

}  // namespace ketrova
