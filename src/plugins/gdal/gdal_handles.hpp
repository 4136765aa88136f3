#pragma once

// What both halves of the GDAL module share: GDAL's last message, and
// owners of the objects its C interface hands out.

#include <cpl_error.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <memory>
#include <string>

namespace ketrova::gdal {

inline std::string LastError(const char* fallback) {
    const char* message = CPLGetLastErrorMsg();
    return message != nullptr && *message != '\0' ? message : fallback;
}

struct SrsDeleter {
    void operator()(void* srs) const { OSRDestroySpatialReference(srs); }
};
using Srs = std::unique_ptr<void, SrsDeleter>;

}  // namespace ketrova::gdal
