#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ketrova {

// What a metafile says about its scene: its product, the G-ring's four corners in the
// order the metafile lists them, the cloud cover, and the acquisition date
// and time as their texts stood.
struct MetFootprint {
    std::string shortName;  // the product, "MOD14A1", "AST_L1B"; "" when not given
    std::array<double, 4> latitude{};
    std::array<double, 4> longitude{};
    std::int64_t cloudCover = 0;  // within the 16-bit range
    std::string dateText;         // "2000-05-17"
    std::string timeText;         // "05:13:41"
};

inline constexpr std::int64_t kCloudCoverMin = -32768;
inline constexpr std::int64_t kCloudCoverMax = 32767;

// The outline's name: the date as DDMMYYYY (years 1999 to 2001 as two
// digits), "_", the time as hhmmss. Short texts give what they have.
std::string MetLabel(std::string_view dateText, std::string_view timeText);

// The L1B corner shift: each corner moves by fixed percentages of the
// extents of its own edges, all taken before any corner moves.
void ApplyL1bAdjustment(MetFootprint& footprint);

}  // namespace ketrova
