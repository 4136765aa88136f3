#include "app/source_info.hpp"

#include "app/pair_table.hpp"
#include "app/scratch_path.hpp"
#include "app/selection.hpp"
#include "app/source_types.hpp"
#include "convert/landsat_crs.hpp"
#include "convert/landsat_keys.hpp"
#include "convert/landsat_scene.hpp"
#include "convert/lnd.hpp"
#include "convert/met.hpp"
#include "convert/source_points.hpp"
#include "convert/tab_registration.hpp"
#include "convert/world_fit.hpp"
#include "core/conversion_error.hpp"
#include "core/conversion_job.hpp"
#include "formats/prj_file.hpp"
#include "system/gdal_plugin.hpp"
#include "system/scratch_lock.hpp"
#include "text/text_case.hpp"
#include "text/text_reader.hpp"

namespace ketrova {

namespace {

std::string FileTitle(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void TakePoints(SourceInfo& info, const std::vector<GroundControlPoint>& points,
                std::int64_t lastLine) {
    for (const GroundControlPoint& point : points) {
        info.points.push_back({point.id, point.pixel, point.line, point.x, point.y});
    }
    if (points.empty()) {
        return;
    }
    try {
        PointFit fit = FitPoints(points, info.path, lastLine);
        info.fit = SourceInfoFit{fit.transform, fit.residuals, fit.rms};
    } catch (const ConversionError& error) {
        info.fitNote = error.Description();
    }
}

void DescribeTab(SourceInfo& info) {
    TabRegistration registration = ReadTabRegistration(info.path);
    info.image = registration.imageFile;
    TakePoints(info, registration.points, registration.lastLine);
    if (registration.coordSys.empty()) {
        return;
    }
    std::string reason;
    const GdalPlugin* gdal = Gdal(&reason);
    if (gdal == nullptr) {
        info.coordinateSystemNote = reason;
        return;
    }
    std::string error;
    info.coordinateSystem = gdal->CoordSysToWkt(registration.coordSys, error);
    if (info.coordinateSystem.empty()) {
        info.coordinateSystemNote = "GDAL cannot read " + registration.coordSys + ": " + error;
    }
}

// The corners the footprint outputs draw, in the same order.
// A file without its geographic corners still tells the rest.
void DescribeLandsatFootprint(SourceInfo& info, const LandsatScene& scene) {
    SourceInfoFootprint footprint{FileTitle(info.path), {}};
    try {
        for (LandsatCorner corner : {kUpperLeft, kUpperRight, kLowerRight, kLowerLeft}) {
            LandsatPoint point = scene.GeographicCorner(corner);
            footprint.ring.push_back({point.x, point.y});
        }
    } catch (const ConversionError&) {
        return;
    }
    info.footprints.push_back(std::move(footprint));
}

void DescribeLandsat(SourceInfo& info) {
    const LandsatKeys keys = ReadLandsatKeys(info.path);
    const LandsatScene scene(keys);
    DescribeLandsatFootprint(info, scene);
    for (const LandsatBand& band : scene.Bands()) {
        info.bands.push_back(band.name);
    }
    const LandsatGrid& grid = scene.Grid(BandClass::Reflective);
    if (grid.Counted()) {
        info.gridSize = std::to_string(*grid.samples) + "x" + std::to_string(*grid.lines);
    }
    if (std::optional<CrsDefinition> crs = LandsatCrs(keys)) {
        try {
            info.coordinateSystem = EsriWkt(*crs, info.path);
        } catch (const ConversionError& error) {
            info.coordinateSystemNote = error.Description();
        }
    }
}

void DescribeMet(SourceInfo& info, const ConversionJob& job) {
    const MetFootprint met = ReadMetFootprint(job);
    SourceInfoFootprint footprint{MetLabel(met.dateText, met.timeText), {}};
    for (std::size_t i = 0; i < met.latitude.size(); ++i) {
        footprint.ring.push_back({met.longitude[i], met.latitude[i]});
    }
    info.footprints.push_back(std::move(footprint));
}

void DescribeLnd(SourceInfo& info, const ConversionJob& job) {
    for (const LndScene& scene : ReadLndScenes(job)) {
        SourceInfoFootprint footprint{scene.date + "_" + scene.time, {}};
        for (std::size_t i = 0; i < 4; ++i) {
            footprint.ring.push_back({scene.coordinates[2 * i + 1], scene.coordinates[2 * i]});
        }
        info.scenes.push_back(footprint.label);
        info.footprints.push_back(std::move(footprint));
    }
}

void ListDestinations(SourceInfo& info) {
    for (const PairRow& row : PairTable()) {
        if (!EqualsIgnoringCase(row.source, info.type)) {
            continue;
        }
        for (std::string_view code : {row.code, row.otherCode, row.offeredCode}) {
            if (!code.empty()) {
                info.destinations.push_back({std::string(code), std::string(row.help)});
            }
        }
    }
}

}  // namespace

SourceInfo DescribeSource(const std::string& path, const std::string& scratchPath) {
    ConversionJob job;
    DeriveSourceFields(job, path, FileTitle(path));
    const SourceTypeRow* type = job.DstFilter.empty() ? nullptr : FindSourceType(job.SrcType);
    if (type == nullptr) {
        throw ConversionError(path, 0, "not a source type (" + SourceTypeList() + ")");
    }
    SourceInfo info;
    info.path = path;
    info.type = std::string(type->code);
    info.caption = std::string(type->caption);
    if (info.type == "TAB") {
        DescribeTab(info);
    } else if (info.type == "RSF") {
        std::int64_t lastLine = 0;
        std::vector<GroundControlPoint> points = ReadRsfPoints(path, &lastLine);
        TakePoints(info, points, lastLine);
    } else if (info.type == "TIC") {
        std::int64_t lastLine = 0;
        std::vector<GroundControlPoint> points = ReadTicPoints(path, &lastLine);
        TakePoints(info, points, lastLine);
    } else if (info.type == "L1G") {
        DescribeLandsat(info);
    } else if (info.type == "MET" || info.type == "XML" || info.type == "LND") {
        // These readers go through the scratch file, shared with runs
        // that may be going on: it is taken in turn, as a run takes it.
        job.TempFilePath = scratchPath;
        PrepareScratchPath(job);
        ScratchLock lock(job.TempFilePath);
        if (info.type != "LND") {
            DescribeMet(info, job);
        } else {
            DescribeLnd(info, job);
        }
    } else {
        // Only the type is told of the others, but a file that cannot be
        // read is still said to be so.
        TextReader source(path);
        source.AtEnd();
    }
    ListDestinations(info);
    return info;
}

}  // namespace ketrova
