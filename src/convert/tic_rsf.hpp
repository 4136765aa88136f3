#pragma once

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"

namespace ketrova {

// TIC at SrcPath to RSF at DstPath: a header with the number of record
// lines, then one row per record with the image row made positive.
void ConvertTicToRsf(ConversionJob& job, const ConversionOptions& options);

// RSF at SrcPath to TIC at DstPath. A row labelled "2" is dropped: the old
// test meant to skip the header drops point 2 as well, and the files that
// users keep were made with it.
void ConvertRsfToTic(ConversionJob& job, const ConversionOptions& options);

}  // namespace ketrova
