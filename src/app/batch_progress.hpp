#pragma once

#include <cstdint>
#include <string>

namespace ketrova {

// One step of a batch as a person watching reads it: "50% 1/2 a.tic".
std::string ProgressText(float value, std::int64_t done, std::int64_t count,
                         const std::string& file);

}  // namespace ketrova
