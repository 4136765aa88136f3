#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/pair_table.hpp"
#include "core/conversion.hpp"

namespace ketrova {

inline constexpr std::string_view kChooseAnything = "Don't forget to choose anything!";
inline constexpr std::string_view kWrongPixelSize = "Wrong Pixel Size (may be not numeric)";
inline constexpr std::string_view kWrongGridSize = "Wrong Grid Size (choose 1 to 10)";

enum class DispatchOutcome {
    Ran,
    NoDestination,   // kChooseAnything
    WrongPixelSize,  // kWrongPixelSize
    WrongGridSize,   // kWrongGridSize: a grid size of one band
    NoConversion,    // no row takes the pair
    SameFile,        // the destination is the source itself
    Refused,         // the pair's own check: `reason` says why
};

struct DispatchResult {
    DispatchOutcome outcome;
    const PairRow* row = nullptr;
    std::string reason = {};
    std::optional<BatchSummary> batch = {};  // what a batch did
};

inline constexpr std::string_view kDestinationIsSource =
    "the destination is the source itself; choose another name";

// What Begin does: the first row of the pair table that takes the pair,
// its checks (a pixel size, a grid size, a destination that is not the
// source), then its conversion, run to its end. Every refusal comes
// before anything is opened for writing. A ConversionError from the
// conversion passes through.
DispatchResult DispatchConversion(ConversionJob& job, const ConversionOptions& options);

}  // namespace ketrova
