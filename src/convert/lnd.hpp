#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"
#include "system/image_probe.hpp"

namespace ketrova {

// One scene row of an LND table: its date (ddmmyy) and time (hhmmss), and
// the latitude and longitude of its NW, NE, SE and SW corners.
struct LndScene {
    std::string date;
    std::string time;
    std::array<double, 8> coordinates{};
};

// Every scene of the table at SrcPath, through the scratch file (removed
// after).
std::vector<LndScene> ReadLndScenes(const ConversionJob& job);

// LND scene table at SrcPath to one RSF per scene, named after the scene's
// date and time, in DstDir; DstPath itself is not written. A browse image
// beside the table (SrcDir, date_time.jpg) sets the corners' image
// positions for its scene and the later ones. The scene type text chooses
// the fixed corners: "Aster" in any case, else Landsat.
void ConvertLndToRsf(ConversionJob& job, const ConversionOptions& options);
void ConvertLndToRsf(ConversionJob& job, const ConversionOptions& options, ImageSizeProbe& probe);

// Sets ImageWidthPx and ImageHeightPx from the picture SrcDir + imageName.
// Never fails: a file that cannot be read as a picture leaves the sizes of
// the last picture measured (0 before any).
void MeasureImage(ConversionJob& job, const std::string& imageName, ImageSizeProbe& probe);

// A table row from its 27th character on, with the column separators,
// labels, quotes, commas and closing tags taken out and the date written
// as digits ddmmyy (years 1999 to 2008 shortened, others kept whole).
std::string CleanSceneRow(std::string_view row);

}  // namespace ketrova
