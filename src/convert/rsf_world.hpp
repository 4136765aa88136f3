#pragma once

#include <string>

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"

namespace ketrova {

// TFW or BPW at DstPath from a least-squares fit of the RSF's points; an
// RSF names no system, so no .prj.
void ConvertRsfToWorld(ConversionJob& job, const ConversionOptions& options);

// The same from a QGIS .points file's enabled points. Its system, if any,
// is in a form no world file carries, so no .prj either.
void ConvertPointsToWorld(ConversionJob& job, const ConversionOptions& options);

// An RSF or a .points file has no first point that a typed size could
// place the image by alone: only "fit" is taken.
std::string RsfToWorldRefusal(const ConversionJob& job, const ConversionOptions& options);

}  // namespace ketrova
