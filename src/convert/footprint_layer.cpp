#include "convert/footprint_layer.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "convert/antimeridian.hpp"
#include "convert/lnd.hpp"
#include "convert/met.hpp"
#include "convert/ogr_output.hpp"
#include "core/conversion_error.hpp"
#include "formats/crs_stated.hpp"
#include "formats/landsat_keys.hpp"
#include "formats/landsat_scene.hpp"
#include "formats/met_footprint.hpp"
#include "text/numbers.hpp"
#include "text/text_reader.hpp"

namespace ketrova {

namespace {

constexpr const char* kWgs84 = "EPSG:4326";

struct SceneFeature {
    std::string label;
    std::string date;
    std::string time;
    std::string cloudCover;
    std::string product;
    std::vector<FeatureVertex> ring;  // longitude, latitude in the source's order
};

// Whether a text has the shape (d a digit, any other character itself),
// the rest of it free: "2022-05-06", "23:39:59.2851330Z".
bool Shaped(std::string_view text, std::string_view shape) {
    if (text.size() < shape.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] == 'd' ? text[i] < '0' || text[i] > '9' : text[i] != shape[i]) {
            return false;
        }
    }
    return true;
}

// A date (or a time) field where every scene's value is one a reader
// would type (a scene table's "050101" is none), else text.
FieldKind AllAre(const std::vector<SceneFeature>& scenes, std::string SceneFeature::*value,
                 std::string_view shape) {
    const bool typed = std::all_of(scenes.begin(), scenes.end(), [&](const SceneFeature& scene) {
        return (scene.*value).empty() || Shaped(scene.*value, shape);
    });
    if (!typed) {
        return FieldKind::Text;
    }
    return shape.find(':') != std::string_view::npos ? FieldKind::Time : FieldKind::Date;
}

void WriteFootprints(const ConversionJob& job, const std::vector<SceneFeature>& scenes) {
    FeatureLayer layer;
    layer.system = kWgs84;
    layer.geometry = FeatureGeometry::Polygon;
    layer.fields = {{"label", FieldKind::Text},
                    {"date", AllAre(scenes, &SceneFeature::date, "dddd-dd-dd")},
                    {"time", AllAre(scenes, &SceneFeature::time, "dd:dd:dd")},
                    {"cloudcover", FieldKind::Real},
                    {"product", FieldKind::Text}};
    for (const SceneFeature& scene : scenes) {
        for (const FeatureVertex& vertex : scene.ring) {
            if (!IsGeographicPosition(vertex.x, vertex.y)) {
                throw ConversionError(job.SrcPath, 0,
                                      "the footprint of " + QuoteForMessage(scene.label) +
                                          " has a corner at longitude " + PlainNumber(vertex.x) +
                                          ", latitude " + PlainNumber(vertex.y) +
                                          ", which is on no map");
            }
        }
        layer.features.push_back(
            {SplitAtAntimeridian(scene.ring),
             {scene.label, scene.date, scene.time, scene.cloudCover, scene.product}});
    }
    WriteOgrLayer(job, layer);
}

std::string Value(const LandsatKeys& keys, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        if (const LandsatValue* value = keys.Find(name)) {
            return value->text;
        }
    }
    return {};
}

}  // namespace

void ConvertMetToFootprint(ConversionJob& job, const ConversionOptions&) {
    MetFootprint footprint = ReadMetFootprint(job);
    SceneFeature scene;
    scene.label = MetLabel(footprint.dateText, footprint.timeText);
    scene.date = footprint.dateText;
    scene.time = footprint.timeText;
    scene.cloudCover = std::to_string(footprint.cloudCover);
    scene.product = footprint.shortName;
    for (std::size_t i = 0; i < footprint.latitude.size(); ++i) {
        scene.ring.push_back({footprint.longitude[i], footprint.latitude[i]});
    }
    WriteFootprints(job, {scene});
}

void ConvertL1gToFootprint(ConversionJob& job, const ConversionOptions&) {
    const LandsatKeys keys = ReadLandsatKeys(job.SrcPath);
    const LandsatScene landsat(keys);
    SceneFeature scene;
    scene.label = Value(keys, {"LANDSAT_SCENE_ID", "LANDSAT_PRODUCT_ID"});
    if (scene.label.empty()) {
        scene.label = job.SrcBase;
    }
    scene.date = Value(keys, {"DATE_ACQUIRED", "ACQUISITION_DATE"});
    scene.time = Value(keys, {"SCENE_CENTER_TIME", "SCENE_CENTER_SCAN_TIME"});
    scene.cloudCover = Value(keys, {"CLOUD_COVER"});
    scene.product = Value(keys, {"LANDSAT_PRODUCT_ID", "PRODUCT_TYPE", "SPACECRAFT_ID"});
    for (LandsatCorner corner : {kUpperLeft, kUpperRight, kLowerRight, kLowerLeft}) {
        LandsatPoint point = landsat.GeographicCorner(corner);
        scene.ring.push_back({point.x, point.y});
    }
    WriteFootprints(job, {scene});
}

void ConvertLndToFootprint(ConversionJob& job, const ConversionOptions&) {
    std::vector<SceneFeature> features;
    for (const LndScene& row : ReadLndScenes(job)) {
        SceneFeature scene;
        scene.label = row.date + "_" + row.time;
        scene.date = row.date;
        scene.time = row.time;
        for (std::size_t i = 0; i < 4; ++i) {
            scene.ring.push_back({row.coordinates[2 * i + 1], row.coordinates[2 * i]});
        }
        features.push_back(std::move(scene));
    }
    WriteFootprints(job, features);
}

}  // namespace ketrova
