#pragma once

#include <span>
#include <string_view>

#include "core/conversion_job.hpp"

namespace ketrova {

inline constexpr std::string_view kSourceFilter =
    "Image Transformer TIC (*.tic) |*.tic|Geographic Transformer RSF (*.rsf) |*.rsf|"
    "ScanView Transformation Matrix (*.ggt) |*.ggt|Landsat group refence information "
    "(*.lnd)|*.lnd|Mapinfo reference file (*.tab)|*.tab|HDF-EOS Metafile (*.met)|*.met|"
    "Landsat metadata (*.l1g *.L1G *_mtl.txt *_MTL.txt *_mtl.xml *_MTL.xml)|"
    "*.l1g *.L1G *_mtl.txt *_MTL.txt *_mtl.xml *_MTL.xml|GLCF metadata container (*.glcf)|*.glcf|";

inline constexpr std::string_view kChooseSourceFirst = "Choose source file first!";

struct SourceTypeRow {
    std::string_view code;
    std::string_view caption;    // lblSrcType
    std::string_view dstFilter;  // the save dialog's filter
};

// Every row in order, for what lists them all (the window sizes its
// captions by them).
std::span<const SourceTypeRow> SourceTypes();

// The first row whose code equals the type code, case ignored.
const SourceTypeRow* FindSourceType(std::string_view srcType);

// The option controls a destination pair shows.
enum OptionControl : unsigned {
    kNoOption = 0,
    kShowRsfPoly = 1,
    kShowInvert = 2,
    kShowSample = 4,  // cmbSample with its label lblSample
    kShowType = 8,
    kShowPixSize = 16,
    kShowL1B = 32,
};

struct DestinationPairRow {
    std::string_view source;
    std::string_view destination;
    std::string_view caption;  // lblDstType
    unsigned shown;            // OptionControl bits
    bool batchTab;
    bool reprojectTab;
};

std::span<const DestinationPairRow> DestinationPairs();

// The pair row for a source type and a destination extension, case ignored.
const DestinationPairRow* FindDestinationPair(std::string_view srcType, std::string_view dstExt);

struct SourceDerivation {
    // False when a step failed (a title shorter than four characters): the
    // fields stored before it stay, the rest of the choice does not happen.
    bool complete = false;
    const SourceTypeRow* type = nullptr;  // null for an unrecognised type
};

// What choosing a source does to the job, from the dialog's full file name
// and file title: the source fields, the cleared destination code, and the
// destination filter of a recognised type.
SourceDerivation DeriveSourceFields(ConversionJob& job, std::string_view fullName,
                                    std::string_view title);

// What choosing a destination does to the job. False when a step failed;
// DstTitle is then stored and the later fields keep their values.
bool DeriveDestinationFields(ConversionJob& job, std::string_view fullName, std::string_view title);

}  // namespace ketrova
