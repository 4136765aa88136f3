#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/conversion.hpp"

namespace ketrova {

inline constexpr std::string_view kChooseAnything = "Don't forget to choose anything!";
inline constexpr std::string_view kWrongPixelSize = "Wrong Pixel Size (may be not numeric)";
inline constexpr std::string_view kWrongGridSize = "Wrong Grid Size (choose 1 to 10)";

enum class DestinationTest {
    IgnoringCase,  // DstExt equals the code, case ignored
    Exactly,       // DstExt equals one of the lower-case codes exactly
    Any,           // every extension
};

struct DispatchRow {
    std::string_view source;  // compared with SrcType, case ignored
    DestinationTest test;
    std::string_view code;
    std::string_view otherCode;  // a second exact code, or empty
    Conversion batchOff;
    Conversion batchOn;
    std::string_view batchOffName;
    std::string_view batchOnName;
    // The conversion reprojects: a geodetic database must be connected.
    bool needsGeodeticDatabase = false;
    // The conversion samples a grid: the grid size must give two bands.
    bool needsGridSize = false;
    // Why the run is refused before any file is touched, or "".
    std::string (*refusal)(const ConversionJob&, const ConversionOptions&) = nullptr;
};

// Every row in order; the first that holds is taken.
std::span<const DispatchRow> DispatchTable();
const DispatchRow* FindDispatchRow(std::string_view srcType, std::string_view dstExt);

enum class DispatchOutcome {
    Ran,
    NoDestination,   // kChooseAnything
    WrongPixelSize,  // kWrongPixelSize
    WrongGridSize,   // kWrongGridSize: GGT to RSF with a grid size of one band
    NoConversion,    // no row takes the pair
    NotAvailable,    // the row's conversion is not part of this build
    Refused,         // the row's refusal: DispatchResult::reason
};

struct DispatchResult {
    DispatchOutcome outcome;
    const DispatchRow* row = nullptr;
    std::string reason = {};  // Refused
};

// What Begin does: the two checks, then the first row that takes the pair,
// run to its end. A ConversionError from the conversion passes through.
DispatchResult DispatchConversion(ConversionJob& job, const ConversionOptions& options);

}  // namespace ketrova
