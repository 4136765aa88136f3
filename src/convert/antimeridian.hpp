#pragma once

#include <vector>

#include "system/gdal_plugin.hpp"

namespace ketrova {

// A ring of longitude (x) and latitude (y) vertices as parts that keep
// every longitude within -180..180 (RFC 7946 §3.1.9): a ring that crosses
// the 180th meridian (its longitudes made continuous, it runs beyond it) is
// cut there into two, each with the points where its edges meet the
// meridian; any other ring is one part. Each part runs anticlockwise.
std::vector<std::vector<FeatureVertex>> SplitAtAntimeridian(std::vector<FeatureVertex> ring);

}  // namespace ketrova
