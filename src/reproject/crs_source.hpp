#pragma once

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"
#include "formats/registration.hpp"

namespace ketrova {

// The options a reprojection of a source runs with. Where the source
// states its system (a TAB's CoordSys, a .points "#CRS:", a .prj beside
// it) and no input system is named, the stated one is the input; a named
// one that is not the stated system is used, with a warning naming both.
// A source that states none keeps the options as they are (the window's
// default zone for TIC and RSF, as ever). A stated system that cannot be
// read is a ConversionError against the source.
ConversionOptions WithStatedInput(const ConversionJob& job, const ConversionOptions& options,
                                  const StatedCrs& stated);

}  // namespace ketrova
