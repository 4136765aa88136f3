#pragma once

#include <vector>

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"
#include "formats/registration_fit.hpp"

namespace ketrova {

// After a fit: a warning for each point more than a pixel off, and the fit
// itself when --show-transformation asks for it.
void ReportFit(const ConversionJob& job, const ConversionOptions& options,
               const std::vector<ControlPoint>& points, const PointFit& fit);

// The world file of a fit at DstPath, all six lines in PlainNumber form.
void WriteFitWorldFile(const ConversionJob& job, const PointFit& fit);

// The world file of the registration's enabled points by a fit, reported
// as ReportFit does.
void WriteFittedWorldFile(ConversionJob& job, const ConversionOptions& options,
                          const Registration& registration);

}  // namespace ketrova
