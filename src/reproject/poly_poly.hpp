#pragma once

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"

namespace ketrova {

// POLY at SrcPath reprojected into POLY at DstPath: the identifier and name
// lines written as read, every vertex (x line, y line) converted from the
// input into the output system and written in plain form. A vertex line
// that is no number, a vertex without its y, or one that does not convert
// stops the run at its line, the vertices before it written. Systems are
// checked before the destination is opened.
void ConvertPolyToPoly(ConversionJob& job, const ConversionOptions& given);

}  // namespace ketrova
