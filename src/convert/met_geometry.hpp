#pragma once

#include <array>
#include <cstddef>

#include "formats/met_footprint.hpp"

namespace ketrova {

// The corners of a footprint named by where they lie: the indices of its
// NW, NE, SE and SW points. Longitudes are unwrapped around the ring's
// centre; the western two are the two of least longitude, NW the northern
// of them, and likewise NE and SE on the east.
std::array<std::size_t, 4> CornersByGeometry(const MetFootprint& footprint);

// The longitudes of an outline drawn where it is: each one that lies more
// than 180 degrees from the one before it is moved by whole turns, so a
// ring across 180 degrees runs on beyond it (179.9, 180.1) instead of
// round the globe. Longitudes that need no turn keep their exact values.
std::array<double, 4> ContinuousLongitudes(const std::array<double, 4>& longitude);

}  // namespace ketrova
