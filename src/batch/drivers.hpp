#pragma once

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"

namespace ketrova {

// One conversion over every matching file of SrcDir into DstDir.
void BatchTabToTic(ConversionJob& job, const ConversionOptions& options);
void BatchTabToWorld(ConversionJob& job, const ConversionOptions& options);
void BatchTabToRsf(ConversionJob& job, const ConversionOptions& options);
void BatchLndToRsf(ConversionJob& job, const ConversionOptions& options);
void BatchRsfToPoly(ConversionJob& job, const ConversionOptions& options);
void BatchMetToPoly(ConversionJob& job, const ConversionOptions& options);
void BatchMetToRsf(ConversionJob& job, const ConversionOptions& options);
void BatchGgtToPoly(ConversionJob& job, const ConversionOptions& options);
void BatchTicToTic(ConversionJob& job, const ConversionOptions& options);

}  // namespace ketrova
