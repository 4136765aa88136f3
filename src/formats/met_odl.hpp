#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/conversion_error.hpp"
#include "formats/met_footprint.hpp"
#include "text/text_reader.hpp"

namespace ketrova {

enum class MetDetail { CornersOnly, Everything };

// What a tolerant ODL reading (names in any case) finds in a metafile.
struct OdlGranule {
    // Every G-ring object that holds four numbers or more, in file order:
    // its first four.
    std::vector<std::array<double, 4>> latitudeRings;
    std::vector<std::array<double, 4>> longitudeRings;
    // The first SHORTNAME value, the first G-ring rings read, the first non-zero
    // QAPERCENTCLOUDCOVER and with Everything the date and time of the SINGLEDATETIME group, else
    // of RANGEBEGINNINGDATE and RANGEBEGINNINGTIME.
    MetFootprint footprint;
    bool hasLatitudes = false;
    bool hasLongitudes = false;
    // The first fault met (a ring not of four numbers, a cloud cover out
    // of range, a list left open): kept, not thrown, so that a reading
    // which does not need what it spoiled can go on.
    std::optional<ConversionError> fault;
};

OdlGranule ReadOdlGranule(const std::string& path, MetDetail detail);
// The same over a source the conversion has open, from its first byte.
OdlGranule ReadOdlGranule(TextReader& source, MetDetail detail);

// The footprint of a tolerant reading, or its fault; a file without both
// G-ring objects is an error naming the file.
MetFootprint OdlFootprintOrFail(const std::string& path, const OdlGranule& granule);

}  // namespace ketrova
