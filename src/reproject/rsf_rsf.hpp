#pragma once

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"

namespace ketrova {

// RSF at SrcPath reprojected into RSF at DstPath: the header line written
// as read; in every row map Y and X (fields 5 and 6) converted from the
// input into the output system, every other field kept (see WriteRsfRow).
// A row whose pair does not convert stops the run at its line, the rows
// before it written. Systems are checked before the destination is opened.
void ConvertRsfToRsf(ConversionJob& job, const ConversionOptions& options);

}  // namespace ketrova
