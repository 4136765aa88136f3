#pragma once

#include <string>

#include "core/conversion_job.hpp"

namespace ketrova {

// Connects to the database at GeoCalcDbPath and opens it, the connection
// handle going into GeoCalcDb (kept also when the open fails). A previous
// connection of the job is released first: each choice connects anew.
// Returns "" when the database opened, else why not, with file and line.
std::string ConnectGeoCalcDatabase(ConversionJob& job);

}  // namespace ketrova
