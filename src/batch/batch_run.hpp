#pragma once

#include <string>
#include <string_view>

#include "core/conversion.hpp"

namespace ketrova {

// How a driver moves the bar after each file, from v, the bar's value, and
// n, the count of the first pass.
enum class ProgressRule {
    LessATenth,    // v + (100 / n - 0.1)
    RunningSum,    // s + 100 / n on a sum of the driver's own, the bar showing s
    Whole,         // v + 100 / n
    NinetyNine,    // v + 99 / n
    WholeRounded,  // v + 100 / n to the nearest integer, halves to even
};

// How a pair runs over a folder: the rows of the pair table hold one each.
struct BatchRule {
    ProgressRule progress = ProgressRule::Whole;
    bool listsAnew = false;  // the second pass lists the folder again
    // The counting pass's test of one file; none: every matching file counts.
    bool (*counts)(const std::string& path, const ConversionOptions& options) = nullptr;
    bool setsSrcBase = false;   // SrcBase: the file's name less four characters
    bool setsDstBase = false;   // DstBase: the destination name less four
    bool writesDstPath = true;  // false: the conversion names its own outputs
};

// The two passes over SrcDir: count the files whose names end in `code`
// (the source type in capitals), then rewrite SrcPath and DstPath for each
// and run the conversion, moving PrgBatch by the rule.
// Before anything is converted, a file whose destination would be the file
// itself stops the batch; a failing conversion stops it at that file.
void RunBatch(ConversionJob& job, const ConversionOptions& options, std::string_view code,
              Conversion conversion, const BatchRule& rule);

// The bar's next value by the driver's rule, clamped to 0..100.
float NextProgress(ProgressRule rule, float value, double& runningSum, std::int64_t count);

}  // namespace ketrova
