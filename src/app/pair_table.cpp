#include "app/pair_table.hpp"

#include <array>
#include <string>

#include "convert/ggt.hpp"
#include "convert/glcf.hpp"
#include "convert/l1g.hpp"
#include "convert/lnd.hpp"
#include "convert/met.hpp"
#include "convert/rsf_poly.hpp"
#include "convert/tab.hpp"
#include "convert/tic_rsf.hpp"
#include "reproject/tic_tic.hpp"
#include "text/text_case.hpp"

namespace ketrova {

namespace {

using enum DestinationTest;
using enum ProgressRule;

constexpr std::string_view kTicCaption = "Image Transformer reference file (TIC)";
constexpr std::string_view kRsfCaption = "Geographic Transformer reference file (RSF)";
constexpr std::string_view kPolyCaption = "Polygons for Arcview (POLY)";
constexpr std::string_view kWorldCaption = "Arcview world file";
constexpr std::string_view kBandPairCaption = "World file with header pair (BQW&HDR)";

constexpr std::string_view kTicEntry = "Image Transformer TIC (*.tic) |*.tic|";
constexpr std::string_view kRsfEntry = "Geographic Transformer RSF (*.rsf) |*.rsf|";
constexpr std::string_view kPolyEntry = "Polygon outlines for Arcview (*.poly)|*.poly|";
constexpr std::string_view kBandPairEntry = "World file with header pair (*.bqw&*.hdr) |*.hdr|";

// With "pairs only", an RSF file counts when it has the image that the
// conversion itself demands; the others are still visited and skipped.
bool CountsAsPair(const std::string& path, const ConversionOptions& options) {
    return !options.PairsOnly || HasPairedImage(path);
}

const std::array<PairRow, 19> kPairTable = {{
    {.source = "TIC",
     .test = IgnoringCase,
     .code = "rsf",
     .conversion = ConvertTicToRsf,
     .name = "ConvertTicToRsf",
     .options = kNoOption,
     .caption = kRsfCaption,
     .filter = kRsfEntry,
     .help = "RSF control points"},
    {.source = "RSF",
     .test = Exactly,
     .code = "tic",
     .conversion = ConvertRsfToTic,
     .name = "ConvertRsfToTic",
     .options = kNoOption,
     .caption = kTicCaption,
     .filter = kTicEntry,
     .help = "TIC control points, every row after the header"},
    {.source = "RSF",
     .test = Exactly,
     .code = "poly",
     .conversion = ConvertRsfToPoly,
     .name = "ConvertRsfToPoly",
     .batch = BatchRule{.progress = RunningSum,
                        .listsAnew = true,
                        .counts = CountsAsPair,
                        .setsSrcBase = true,
                        .noScratch = true},
     .batchName = "BatchRsfToPoly",
     .options = kPairsOnlyOption,
     .caption = kPolyCaption,
     .filter = kPolyEntry,
     .help = "outline through the points"},
    // The TIC source's dialog entry keeps the blank the old filter had.
    {.source = "TIC",
     .test = Exactly,
     .code = "tic",
     .conversion = ConvertTicToTic,
     .name = "ConvertTicToTic",
     // One geodetic database connection serves the whole batch.
     .batch = BatchRule{.progress = Whole, .inOrder = true},
     .batchName = "BatchTicToTic",
     .options = kSystemsOption,
     .caption = kTicCaption,
     .filter = " Image Transformer TIC (*.tic) |*.tic|",
     .help = "map pair reprojected (--both-pairs: the image pair too)"},
    {.source = "LND",
     .test = Any,
     .offeredCode = "rsf",
     .conversion = ConvertLndToRsf,
     .name = "ConvertLndToRsf",
     .batch = BatchRule{.progress = WholeRounded, .writesDstPath = false, .inOrder = true},
     .batchName = "BatchLndToRsf",
     .options = kSceneTypeOption,
     .caption = "Landsat7 reference information table (LND)",
     .filter = kRsfEntry,
     .help = "one DATE_TIME.rsf per scene"},
    {.source = "GGT",
     .test = Exactly,
     .code = "tic",
     .conversion = ConvertGgtToTic,
     .name = "ConvertGgtToTic",
     .options = kInvertOption,
     .caption = kTicCaption,
     .filter = kTicEntry,
     .help = "every grid node"},
    {.source = "GGT",
     .test = Exactly,
     .code = "rsf",
     .conversion = ConvertGgtToRsf,
     .name = "ConvertGgtToRsf",
     .options = kGridSizeOption,
     .caption = kRsfCaption,
     .filter = kRsfEntry,
     .help = "a sample of the nodes"},
    {.source = "GGT",
     .test = Exactly,
     .code = "poly",
     .conversion = ConvertGgtToPoly,
     .name = "ConvertGgtToPoly",
     .batch = BatchRule{.progress = Whole, .setsDstBase = true},
     .batchName = "BatchGgtToPoly",
     .options = kNoOption,
     .caption = kPolyCaption,
     .filter = kPolyEntry,
     .help = "outline of the grid"},
    {.source = "TAB",
     .test = Exactly,
     .code = "bpw",
     .otherCode = "tfw",
     .conversion = ConvertTabToWorld,
     .name = "ConvertTabToWorld",
     .batch = BatchRule{.progress = LessATenth, .listsAnew = true},
     .batchName = "BatchTabToWorld",
     .options = kPixelSizeOption,
     .caption = kWorldCaption,
     .filter = "Arcview World file (*.bpw) |*.bpw|Arcview World file (*.tfw) |*.tfw|",
     .help = "world file"},
    // Once an entry that did nothing; a batch like its TIC sibling, so that
    // a folder of registrations becomes a folder of RSF files.
    {.source = "TAB",
     .test = Exactly,
     .code = "rsf",
     .conversion = ConvertTabToRsf,
     .name = "ConvertTabToRsf",
     .batch = BatchRule{.progress = LessATenth, .listsAnew = true},
     .batchName = "BatchTabToRsf",
     .options = kNoOption,
     .caption = kRsfCaption,
     .filter = kRsfEntry,
     .help = "control points"},
    {.source = "TAB",
     .test = Exactly,
     .code = "tic",
     .conversion = ConvertTabToTic,
     .name = "ConvertTabToTic",
     .batch = BatchRule{.progress = LessATenth, .listsAnew = true},
     .batchName = "BatchTabToTic",
     .options = kNoOption,
     .caption = kTicCaption,
     .filter = kTicEntry,
     .help = "control points"},
    {.source = "MET",
     .test = Exactly,
     .code = "rsf",
     .conversion = ConvertMetToRsf,
     .name = "ConvertMetToRsf",
     .batch = BatchRule{.progress = NinetyNine},
     .batchName = "BatchMetToRsf",
     .options = kFrameOption,
     .caption = kRsfCaption,
     .filter = kRsfEntry,
     .help = "the four corners as control points",
     .refusal = MetToRsfRefusal},
    {.source = "MET",
     .test = Exactly,
     .code = "poly",
     .conversion = ConvertMetToPoly,
     .name = "ConvertMetToPoly",
     .batch = BatchRule{.progress = Whole, .listsAnew = true},
     .batchName = "BatchMetToPoly",
     .options = kL1bOption,
     .caption = kPolyCaption,
     .filter = kPolyEntry,
     .help = "footprint outline (--l1b: ASTER only)",
     .refusal = MetToPolyRefusal},
    // The metafile as ECS XML. No batch form: a folder's other XML files
    // are no metafiles.
    {.source = "XML",
     .test = Exactly,
     .code = "rsf",
     .conversion = ConvertMetToRsf,
     .name = "ConvertMetToRsf",
     .options = kFrameOption,
     .caption = kRsfCaption,
     .filter = kRsfEntry,
     .help = "as MET, from ECS XML granule metadata",
     .refusal = MetToRsfRefusal},
    {.source = "XML",
     .test = Exactly,
     .code = "poly",
     .conversion = ConvertMetToPoly,
     .name = "ConvertMetToPoly",
     .options = kL1bOption,
     .caption = kPolyCaption,
     .filter = kPolyEntry,
     .help = "as MET, from ECS XML granule metadata",
     .refusal = MetToPolyRefusal},
    // Landsat metadata: the corners as control points, the footprint,
    // or (any other name) the band files.
    {.source = "L1G",
     .test = IgnoringCase,
     .code = "rsf",
     .conversion = ConvertL1gToRsf,
     .name = "ConvertL1gToRsf",
     .caption = kRsfCaption,
     .filter = kRsfEntry,
     .help = "the four corners as control points"},
    {.source = "L1G",
     .test = IgnoringCase,
     .code = "poly",
     .conversion = ConvertL1gToPoly,
     .name = "ConvertL1gToPoly",
     .caption = kPolyCaption,
     .filter = kPolyEntry,
     .help = "footprint outline"},
    {.source = "L1G",
     .test = Any,
     .offeredCode = "hdr",
     .conversion = ConvertL1gToBqw,
     .name = "ConvertL1gToBqw",
     .options = kNoOption,
     .caption = kBandPairCaption,
     .filter = kBandPairEntry,
     .help = "a .bqw, .hdr and .prj per band (--no-prj: no .prj)"},
    {.source = "GLCF",
     .test = Any,
     .offeredCode = "hdr",
     .conversion = ConvertGlcfToBqw,
     .name = "ConvertGlcfToBqw",
     .options = kNoOption,
     .caption = kBandPairCaption,
     .filter = kBandPairEntry,
     .help = "a .bqw world file and a .hdr header per band"},
}};

bool DestinationHolds(const PairRow& row, std::string_view dstExt) {
    switch (row.test) {
        case IgnoringCase:
            return EqualsIgnoringCase(row.code, dstExt);
        case Exactly:
            return dstExt == row.code || (!row.otherCode.empty() && dstExt == row.otherCode);
        case Any:
            return true;
    }
    return false;
}

bool Offers(const PairRow& row, std::string_view dstExt) {
    for (std::string_view code : {row.code, row.otherCode, row.offeredCode}) {
        if (!code.empty() && EqualsIgnoringCase(code, dstExt)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::span<const PairRow> PairTable() {
    return kPairTable;
}

const PairRow* FindPair(std::string_view srcType, std::string_view dstExt) {
    for (const PairRow& row : kPairTable) {
        if (EqualsIgnoringCase(row.source, srcType) && DestinationHolds(row, dstExt)) {
            return &row;
        }
    }
    return nullptr;
}

const PairRow* FindOfferedPair(std::string_view srcType, std::string_view dstExt) {
    for (const PairRow& row : kPairTable) {
        if (EqualsIgnoringCase(row.source, srcType) && Offers(row, dstExt)) {
            return &row;
        }
    }
    return nullptr;
}

std::string DestinationFilter(std::string_view srcType) {
    // A row that takes any name is what the source chiefly becomes: its
    // entry comes first, as the dialog's starting filter.
    std::string filter;
    for (bool anyName : {true, false}) {
        for (const PairRow& row : kPairTable) {
            if (EqualsIgnoringCase(row.source, srcType) &&
                (row.test == DestinationTest::Any) == anyName) {
                filter += row.filter;
            }
        }
    }
    return filter;
}

std::optional<BatchSummary> RunPair(const PairRow& row, ConversionJob& job,
                                    const ConversionOptions& options) {
    if (options.Batch && row.batch) {
        return RunBatch(job, options, row.source, row.conversion, *row.batch);
    }
    row.conversion(job, options);
    return std::nullopt;
}

}  // namespace ketrova
