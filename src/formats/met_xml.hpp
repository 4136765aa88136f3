#pragma once

#include <string>

#include "formats/met_footprint.hpp"

namespace ketrova {

// Reads ECS granule metadata written as XML (root GranuleMetaDataFile), the
// twin of an ODL metafile, into what the tolerant ODL reading would find:
// the short name, the first GPolygon's first four boundary points in file
// order, the first non-zero QAPercentCloudCover or SceneCloudCoverage, and
// the SingleDateTime date and time, else the beginning of RangeDateTime.
// Malformed XML, another root, a boundary of fewer than four points or a
// value that is not a number is a ConversionError with its line.
MetFootprint ReadXmlGranule(const std::string& path);

// The short name alone, "" when the file has none or cannot be read.
std::string XmlGranuleShortName(const std::string& path);

// Whether an XML source is to be read as granule metadata: a *.hdf.xml by
// its name, another when its root is GranuleMetaDataFile. One that cannot
// be read or parsed counts too, so that its conversion reports why.
bool IsGranuleMetadataXml(const std::string& path);

}  // namespace ketrova
