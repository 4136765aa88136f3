#include "app/pair_table.hpp"

#include <array>
#include <string>

#include "convert/control_point_outputs.hpp"
#include "convert/footprint_layer.hpp"
#include "convert/ggt.hpp"
#include "convert/glcf.hpp"
#include "convert/l1g.hpp"
#include "convert/lnd.hpp"
#include "convert/met.hpp"
#include "convert/rsf_poly.hpp"
#include "convert/rsf_world.hpp"
#include "convert/tab.hpp"
#include "convert/tic_rsf.hpp"
#include "reproject/poly_poly.hpp"
#include "reproject/rsf_rsf.hpp"
#include "reproject/system_pair.hpp"
#include "reproject/tab_tab.hpp"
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
constexpr std::string_view kWorldEntries =
    "Arcview World file (*.bpw) |*.bpw|Arcview World file (*.tfw) |*.tfw|";
constexpr std::string_view kBandPairEntry = "World file with header pair (*.bqw&*.hdr) |*.hdr|";

// Today's tools: QGIS, GDAL and OGR read these.
constexpr std::string_view kPointsCaption = "QGIS georeferencer points (.points)";
constexpr std::string_view kCsvCaption = "Control points as CSV";
constexpr std::string_view kTabCaption = "Mapinfo reference file (TAB)";
constexpr std::string_view kVrtCaption = "GDAL virtual raster with GCPs (VRT)";
constexpr std::string_view kPointLayerCaption = "Control points as a point layer";
constexpr std::string_view kFootprintCaption = "Footprint polygons";

constexpr std::string_view kPointsEntry = "QGIS georeferencer points (*.points)|*.points|";
constexpr std::string_view kCsvEntry = "Comma-separated values (*.csv)|*.csv|";
constexpr std::string_view kTabEntry = "Mapinfo reference file (*.tab)|*.tab|";
constexpr std::string_view kVrtEntry = "GDAL virtual raster (*.vrt)|*.vrt|";
constexpr std::string_view kGeoJsonEntry = "GeoJSON (*.geojson)|*.geojson|";
constexpr std::string_view kGpkgEntry = "GeoPackage (*.gpkg)|*.gpkg|";
constexpr std::string_view kShpEntry = "ESRI Shapefile (*.shp)|*.shp|";
constexpr std::string_view kKmlEntry = "Google Earth KML (*.kml)|*.kml|";

constexpr BatchRule kEachFile = BatchRule{.progress = Whole};

// A pair of today's tools: an exact extension, a batch over the folder
// unless the source's folder holds other files of its kind (XML, Landsat).
constexpr PairRow TodayRow(std::string_view source, std::string_view code, Conversion conversion,
                           std::string_view name, std::string_view caption, std::string_view filter,
                           std::string_view help, bool batch = true) {
    return {.source = source,
            .test = DestinationTest::Exactly,
            .code = code,
            .conversion = conversion,
            .name = name,
            .batch = batch ? std::optional<BatchRule>(kEachFile) : std::nullopt,
            .batchName = batch ? name : std::string_view(),
            .options = kNoOption,
            .caption = caption,
            .filter = filter,
            .help = help};
}

constexpr PairRow MapInfoTabRow(std::string_view source) {
    return TodayRow(source, "tab", ConvertToMapInfoTab, "ConvertToMapInfoTab", kTabCaption,
                    kTabEntry, "MapInfo raster registration");
}

#define KETROVA_FOOTPRINT_ROWS(SOURCE, CONVERSION, BATCH)                                  \
    TodayRow(SOURCE, "geojson", CONVERSION, #CONVERSION, kFootprintCaption, kGeoJsonEntry, \
             "footprint polygons in WGS 84", BATCH),                                       \
        TodayRow(SOURCE, "gpkg", CONVERSION, #CONVERSION, kFootprintCaption, kGpkgEntry,   \
                 "footprint polygons in WGS 84", BATCH),                                   \
        TodayRow(SOURCE, "shp", CONVERSION, #CONVERSION, kFootprintCaption, kShpEntry,     \
                 "footprints in WGS 84 (and .shx, .dbf, .prj)", BATCH),                    \
        TodayRow(SOURCE, "kml", CONVERSION, #CONVERSION, kFootprintCaption, kKmlEntry,     \
                 "footprint polygons in WGS 84", BATCH)

// The tables of a control-point source; the image rows follow the TAB
// registration row where the source has one.
#define KETROVA_POINT_TABLE_ROWS(SOURCE)                                                        \
    TodayRow(SOURCE, "points", ConvertToQgisPoints, "ConvertToQgisPoints", kPointsCaption,      \
             kPointsEntry, "QGIS georeferencer control points"),                                \
        TodayRow(SOURCE, "csv", ConvertToPointCsv, "ConvertToPointCsv", kCsvCaption, kCsvEntry, \
                 "label,image_x,image_y,map_x,map_y")

#define KETROVA_POINT_IMAGE_ROWS(SOURCE)                                                         \
    TodayRow(SOURCE, "vrt", ConvertToGcpVrt, "ConvertToGcpVrt", kVrtCaption, kVrtEntry,          \
             "virtual raster over the image, points as GCPs"),                                   \
        TodayRow(SOURCE, "geojson", ConvertToPointLayer, "ConvertToPointLayer",                  \
                 kPointLayerCaption, kGeoJsonEntry, "point layer of the control points"),        \
        TodayRow(SOURCE, "gpkg", ConvertToPointLayer, "ConvertToPointLayer", kPointLayerCaption, \
                 kGpkgEntry, "point layer of the control points"),                               \
        TodayRow(SOURCE, "shp", ConvertToPointLayer, "ConvertToPointLayer", kPointLayerCaption,  \
                 kShpEntry, "point layer (and .shx, .dbf, .prj)"),                               \
        TodayRow(SOURCE, "kml", ConvertToPointLayer, "ConvertToPointLayer", kPointLayerCaption,  \
                 kKmlEntry, "point layer of the control points")

// With "pairs only", an RSF file counts when it has the image that the
// conversion itself demands; the others are still visited and skipped.
bool CountsAsPair(const std::string& path, const ConversionOptions& options) {
    return !options.PairsOnly || HasPairedImage(path);
}

const auto kPairTable = std::to_array<PairRow>({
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
    // Only by a fit: an RSF's points need not include a corner.
    {.source = "RSF",
     .test = Exactly,
     .code = "bpw",
     .otherCode = "tfw",
     .conversion = ConvertRsfToWorld,
     .name = "ConvertRsfToWorld",
     .options = kPixelSizeOption,
     .caption = kWorldCaption,
     .filter = kWorldEntries,
     .help = "world file by a fit of the points (fit only)",
     .refusal = RsfToWorldRefusal},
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
     .help = "map pair reprojected (--both-pairs: the image pair too)",
     .refusal = SystemsRefusal},
    // An RSF into an RSF is a reprojection: a copy would be no conversion.
    {.source = "RSF",
     .test = Exactly,
     .code = "rsf",
     .conversion = ConvertRsfToRsf,
     .name = "ConvertRsfToRsf",
     .options = kSystemsOption,
     .caption = kRsfCaption,
     .filter = kRsfEntry,
     .help = "map Y and X reprojected",
     .refusal = SystemsRefusal},
    {.source = "POLY",
     .test = Exactly,
     .code = "poly",
     .conversion = ConvertPolyToPoly,
     .name = "ConvertPolyToPoly",
     .options = kSystemsOption,
     .caption = kPolyCaption,
     .filter = kPolyEntry,
     .help = "every vertex reprojected",
     .refusal = SystemsRefusal},
    // Footprints: before the LND row, which takes every other name.
    KETROVA_FOOTPRINT_ROWS("LND", ConvertLndToFootprint, true),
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
     .filter = kWorldEntries,
     .help = "world file and .prj (--no-prj)"},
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
    {.source = "TAB",
     .test = Exactly,
     .code = "tab",
     .conversion = ConvertTabToTab,
     .name = "ConvertTabToTab",
     .options = kSystemsOption,
     .caption = "Mapinfo reference file (TAB)",
     .filter = "Mapinfo reference file (*.tab)|*.tab|",
     .help = "the points' map pairs reprojected",
     .refusal = SystemsRefusal},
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
    // Before the band files' row, which takes every other name.
    KETROVA_FOOTPRINT_ROWS("L1G", ConvertL1gToFootprint, false),
    {.source = "L1G",
     .test = Any,
     .offeredCode = "hdr",
     .conversion = ConvertL1gToBqw,
     .name = "ConvertL1gToBqw",
     .options = kNoPrjOption,
     .caption = kBandPairCaption,
     .filter = kBandPairEntry,
     .help = "a .bqw, .hdr and .prj per band"},
    {.source = "GLCF",
     .test = Any,
     .offeredCode = "hdr",
     .conversion = ConvertGlcfToBqw,
     .name = "ConvertGlcfToBqw",
     .options = kNoOption,
     .caption = kBandPairCaption,
     .filter = kBandPairEntry,
     .help = "a .bqw world file and a .hdr header per band"},
    // Into today's tools: QGIS .points, CSV, VRT, point layers and MapInfo
    // TAB from every control-point source; footprints from the metafiles.
    KETROVA_FOOTPRINT_ROWS("MET", ConvertMetToFootprint, true),
    KETROVA_FOOTPRINT_ROWS("XML", ConvertMetToFootprint, false),
    // A TAB into a TAB is its reprojection (above).
    KETROVA_POINT_TABLE_ROWS("TAB"),
    KETROVA_POINT_IMAGE_ROWS("TAB"),
    KETROVA_POINT_TABLE_ROWS("RSF"),
    MapInfoTabRow("RSF"),
    KETROVA_POINT_IMAGE_ROWS("RSF"),
    KETROVA_POINT_TABLE_ROWS("TIC"),
    MapInfoTabRow("TIC"),
    KETROVA_POINT_IMAGE_ROWS("TIC"),
    KETROVA_POINT_TABLE_ROWS("NTS"),
    MapInfoTabRow("NTS"),
    KETROVA_POINT_IMAGE_ROWS("NTS"),
    {.source = "NTS",
     .test = Exactly,
     .code = "bpw",
     .otherCode = "tfw",
     .conversion = ConvertPointsToWorld,
     .name = "ConvertPointsToWorld",
     .options = kPixelSizeOption,
     .caption = kWorldCaption,
     .filter = kWorldEntries,
     .help = "world file by a fit of the points (fit only)",
     .refusal = RsfToWorldRefusal},
    TodayRow("NTS", "tic", ConvertPointsToTic, "ConvertPointsToTic", kTicCaption, kTicEntry,
             "TIC control points, the enabled ones"),
    TodayRow("NTS", "rsf", ConvertPointsToRsf, "ConvertPointsToRsf", kRsfCaption, kRsfEntry,
             "RSF control points, the enabled ones"),
});

#undef KETROVA_FOOTPRINT_ROWS
#undef KETROVA_POINT_TABLE_ROWS
#undef KETROVA_POINT_IMAGE_ROWS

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
