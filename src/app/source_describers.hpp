#pragma once

#include "core/conversion_job.hpp"
#include "formats/registration.hpp"

namespace ketrova {

struct SourceInfo;

// What the source-type rows say of a source beyond a registration's
// points, for `info` and the Preview; each reads the source at SrcPath.

// A registration's enabled points, the fit through them (or why there is
// none) and the system it states.
void DescribeRegistration(SourceInfo& info, const Registration& registration);

// Landsat metadata: the corners as points, the footprint, bands, grid and
// system; a file without its corners still tells the rest.
void DescribeLandsat(SourceInfo& info, ConversionJob& job);

// A metafile's footprint (ODL or ECS XML), read through the scratch file.
void DescribeMetafile(SourceInfo& info, ConversionJob& job);

// An LND table's scenes and their footprints, read through the scratch file.
void DescribeLndScenes(SourceInfo& info, ConversionJob& job);

}  // namespace ketrova
