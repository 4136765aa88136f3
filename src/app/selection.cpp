#include "app/selection.hpp"

#include <array>

#include "convert/landsat_keys.hpp"
#include "text/text_case.hpp"

namespace ketrova {

namespace {

constexpr std::string_view kGgtFilter =
    "Image Transformer TIC (*.tic) |*.tic|Geographic Transformer RSF (*.rsf) |*.rsf|"
    "Polygon outlines for Arcview (*.poly)|*.poly|";
constexpr std::string_view kBandPairFilter = "World file with header pair (*.bqw&*.hdr) |*.hdr|";
constexpr std::string_view kLandsatFilter =
    "World file with header pair (*.bqw&*.hdr) |*.hdr|Geographic Transformer RSF (*.rsf) |*.rsf|"
    "Polygon outlines for Arcview (*.poly)|*.poly|";

constexpr std::array<SourceTypeRow, 8> kSourceTypes = {{
    {"TIC", "Image Transformer reference file (TIC)",
     "Geographic Transformer RSF (*.rsf) |*.rsf| Image Transformer TIC (*.tic) |*.tic|"},
    {"RSF", "Geographic Transformer reference file (RSF)",
     "Image Transformer TIC (*.tic) |*.tic|Polygon outlines for Arcview (*.poly)|*.poly|"},
    {"LND", "Landsat7 reference information table (LND)",
     "Geographic Transformer RSF (*.rsf) |*.rsf|"},
    {"GGT", "Image Transformer matrix file (GGT)", kGgtFilter},
    {"TAB", "Mapinfo reference file (TAB)",
     "Arcview World file (*.bpw) |*.bpw|Arcview World file (*.tfw) |*.tfw|"
     "Geographic Transformer RSF (*.rsf) |*.rsf|Image Transformer TIC (*.tic) |*.tic|"},
    // No conversion turns a metafile into a TIC, so none is offered.
    {"MET", "HDF-EOS Metafile",
     "Geographic Transformer RSF (*.rsf) |*.rsf|Polygon outlines for Arcview (*.poly)|*.poly|"},
    {"L1G", "L1G metadata container", kLandsatFilter},
    {"GLCF", "GLCF metadata container", kBandPairFilter},
}};

constexpr std::string_view kTicCaption = "Image Transformer reference file (TIC)";
constexpr std::string_view kRsfCaption = "Geographic Transformer reference file (RSF)";
constexpr std::string_view kPolyCaption = "Polygons for Arcview (POLY)";
constexpr std::string_view kWorldCaption = "Arcview world file";
constexpr std::string_view kBandPairCaption = "World file with header pair (BQW&HDR)";

constexpr std::array<DestinationPairRow, 18> kDestinationPairs = {{
    {"TIC", "TIC", kTicCaption, kNoOption, true, true},
    {"TIC", "RSF", kRsfCaption, kNoOption, false, false},
    {"RSF", "TIC", kTicCaption, kNoOption, false, false},
    {"RSF", "POLY", kPolyCaption, kShowRsfPoly, true, false},
    {"GGT", "POLY", kPolyCaption, kNoOption, true, false},
    {"GGT", "TIC", kTicCaption, kShowInvert, false, false},
    {"GGT", "RSF", kRsfCaption, kShowSample, false, false},
    {"LND", "RSF", "Landsat7 reference information table (LND)", kShowType, true, false},
    {"TAB", "BPW", kWorldCaption, kShowPixSize, true, false},
    {"TAB", "RSF", kRsfCaption, kNoOption, true, false},
    {"TAB", "TFW", kWorldCaption, kShowPixSize, true, false},
    {"TAB", "TIC", kTicCaption, kNoOption, true, false},
    {"MET", "RSF", kRsfCaption, kNoOption, true, false},
    {"MET", "POLY", kPolyCaption, kShowL1B, true, false},
    {"L1G", "HDR", kBandPairCaption, kNoOption, false, false},
    {"L1G", "RSF", kRsfCaption, kNoOption, false, false},
    {"L1G", "POLY", kPolyCaption, kNoOption, false, false},
    {"GLCF", "HDR", kBandPairCaption, kNoOption, false, false},
}};

// The dialogs' names are cut by length: the title's last four characters
// are its extension, and the folder is what precedes the title in the full
// name. A name too short to cut stops the choice at that step.
bool CutBase(std::string_view title, std::string& base) {
    if (title.size() < 4) {
        return false;
    }
    base = title.substr(0, title.size() - 4);
    return true;
}

bool CutDir(std::string_view fullName, std::string_view title, std::string& dir) {
    if (fullName.size() < title.size()) {
        return false;
    }
    dir = fullName.substr(0, fullName.size() - title.size());
    return true;
}

}  // namespace

std::span<const SourceTypeRow> SourceTypes() {
    return kSourceTypes;
}

std::span<const DestinationPairRow> DestinationPairs() {
    return kDestinationPairs;
}

const SourceTypeRow* FindSourceType(std::string_view srcType) {
    for (const SourceTypeRow& row : kSourceTypes) {
        if (EqualsIgnoringCase(row.code, srcType)) {
            return &row;
        }
    }
    return nullptr;
}

const DestinationPairRow* FindDestinationPair(std::string_view srcType, std::string_view dstExt) {
    for (const DestinationPairRow& row : kDestinationPairs) {
        if (EqualsIgnoringCase(row.source, srcType) &&
            EqualsIgnoringCase(row.destination, dstExt)) {
            return &row;
        }
    }
    return nullptr;
}

SourceDerivation DeriveSourceFields(ConversionJob& job, std::string_view fullName,
                                    std::string_view title) {
    SourceDerivation result;
    job.SrcTitle = title;
    if (!CutBase(title, job.SrcBase) || !CutDir(fullName, title, job.SrcDir)) {
        return result;
    }
    std::string_view type = title.substr(title.size() - 3);
    job.SrcType = type == "lcf" ? std::string("glcf") : std::string(type);
    job.SrcPath = job.SrcDir + job.SrcTitle;
    // Landsat metadata since 2003 ends in _MTL.txt or _MTL.xml: told by its content.
    if (IsLandsatMetadata(job.SrcPath)) {
        job.SrcType = "L1G";
    }
    job.DstTitle.clear();
    job.DstBase.clear();
    job.DstDir.clear();
    job.DstExt.clear();
    result.complete = true;
    result.type = FindSourceType(job.SrcType);
    if (result.type != nullptr) {
        job.DstFilter = result.type->dstFilter;
    }
    return result;
}

bool DeriveDestinationFields(ConversionJob& job, std::string_view fullName,
                             std::string_view title) {
    job.DstTitle = title;
    if (!CutBase(title, job.DstBase) || !CutDir(fullName, title, job.DstDir)) {
        return false;
    }
    std::string_view last4 = title.substr(title.size() - 4);
    job.DstExt = last4[0] == '.' ? last4.substr(1) : last4;
    job.DstPath = job.DstDir + job.DstTitle;
    return true;
}

}  // namespace ketrova
