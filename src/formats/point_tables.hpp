#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/registration.hpp"

namespace ketrova {

class TextWriter;

// The TIC and RSF tables as registrations. Both count pixel rows downward
// from the outer upper-left corner of the image, as the MapInfo numbers that
// the first conversions copied into them; neither states a system or an
// image.

// RSF: the header line, then every row, labelled as the file labels it.
// The image row is taken without its sign (every RSF this program writes
// holds it positive; some writers sign it). A file without its header line
// is a ConversionError at line 1; one with a header only holds no points.
Registration ReadRsfRegistration(const std::string& path);

// TIC: every record, numbered from 1; the image y, minus the pixel row, is
// taken without its sign as the row (the rule of TIC to RSF).
Registration ReadTicRegistration(const std::string& path);

// The header "2 n", then a row a point: numbered from 1, or under the
// points' own labels; the row positive; the image z as given ("0.00"; the
// scene and metafile corners have always had "0.0"), map z "0.00", the
// constant 1.
enum class RsfLabels { Numbered, Own };
void WriteRsfRegistration(TextWriter& rsf, const std::vector<ControlPoint>& points,
                          RsfLabels labels, std::string_view imageZ = "0.00");

// A TIC line a point: column, minus the row, map X, map Y.
void WriteTicRegistration(TextWriter& tic, const std::vector<ControlPoint>& points);

}  // namespace ketrova
