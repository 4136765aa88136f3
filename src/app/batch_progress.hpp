#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "batch/batch_run.hpp"

namespace ketrova {

// One step of a batch as a person watching reads it: "50% 1/2 a.tic".
std::string ProgressText(float value, std::int64_t done, std::int64_t count,
                         const std::string& file);

// A batch's closing summary: "N converted, M failed" (and, after a
// cancel, how many were left, "left by" what stopped it), then each failed
// file on a line of its own, every line ended by "\n".
std::string BatchSummaryText(const BatchSummary& summary, std::string_view stoppedBy = "Cancel");

}  // namespace ketrova
