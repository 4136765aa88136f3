#pragma once

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"

namespace ketrova {

// Every conversion and batch driver: it works on the one job with the
// options as they stood when Begin was pressed.
using Conversion = void (*)(ConversionJob&, const ConversionOptions&);

}  // namespace ketrova
