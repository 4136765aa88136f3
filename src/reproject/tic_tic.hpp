#pragma once

#include <string_view>

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"

namespace ketrova {

// What the reprojection reads from the geodetic database besides the two
// systems the lists choose.
inline constexpr std::string_view kSourceGroup = "GK-PULKOVO";
inline constexpr std::string_view kTargetGroup = "EXAMPLE";
inline constexpr std::string_view kDatumName = "PULKOVO 1942";
inline constexpr std::string_view kUnitName = "METERS";

// The index of an output list entry ("Alb-West" 0, "Alb-Syb" 1, "Alb-East"
// 2), or -1 when the entry is none of them: no selection.
int OutputSystemIndex(std::string_view entry);
// The coordinate system an output index stands for; "" for -1.
std::string_view TargetSystemName(int index);

// Converts the two source pairs of the job (ReprojSrcX1 ... ReprojSrcY2)
// into its four result fields, from the input system into the output
// system of the options, through the connection GeoCalcDb. Every call reads
// and releases its database objects anew. An object the database does not
// hold, or a pair that cannot be converted, is a ConversionError (line 0)
// naming the value; the result fields then keep what they held.
void ReprojectPairs(ConversionJob& job, const ConversionOptions& options);

// The same for the second source pair only (ReprojSrcX2, ReprojSrcY2 into
// ReprojDstX2, ReprojDstY2); the first pair's fields are left alone.
void ReprojectMapPair(ConversionJob& job, const ConversionOptions& options);

// TIC at SrcPath reprojected into TIC at DstPath: the map pair (fields 3
// and 4) read as 32-bit integers, rounded half to even (with KeepDecimals
// as written), and converted; the image pair (fields 1 and 2) written as
// read, or with BothPairs rounded and converted like the map pair; the
// numbers written in PlainNumber form. A system that does not serve is
// reported before the destination is opened.
void ConvertTicToTic(ConversionJob& job, const ConversionOptions& options);

}  // namespace ketrova
