#pragma once

#include <string>

#include "core/conversion_job.hpp"

namespace ketrova {

// The scratch file is replaced and deleted by the conversions that use it:
// one that names the source or the destination would destroy it, and so
// would one that a batch lists as a source or names as an output.
bool ScratchEndangersAFile(const std::string& scratch, const std::string& source,
                           const std::string& destination, const ConversionJob& job, bool batch);

}  // namespace ketrova
