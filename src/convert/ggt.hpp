#pragma once

#include <string_view>

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"

namespace ketrova {

// GGT grid at SrcPath to TIC at DstPath: one control point per node, map
// fields in the order the TIC reader expects (fourth before third). With
// Invert the image row becomes the largest column less the row. Goes
// through the scratch file and removes it at the end.
void ConvertGgtToTic(ConversionJob& job, const ConversionOptions& options);

// GGT grid at SrcPath to RSF at DstPath: bands of node rows, as many as the
// grid size plus one, with as many samples each as the grid size.
// Tolerates failed reads from the first node on; a search that the grid
// cannot satisfy stops at the end of the source with an error.
void ConvertGgtToRsf(ConversionJob& job, const ConversionOptions& options);

// GGT grid at SrcPath to a POLY outline at DstPath: the corners and seven
// samples along the first and the last node row, eighteen vertices, named
// DstBase less its last character.
void ConvertGgtToPoly(ConversionJob& job, const ConversionOptions& options);

// False for a grid-size text that cannot be sampled: one whose number plus
// one rounds to a single band ("Combo1", "0", "0.3"), or to more bands
// than a 16-bit count holds. A negative number is accepted and samples
// nothing.
bool GridSizeAccepted(std::string_view gridSizeText);

}  // namespace ketrova
