#pragma once

#include <array>
#include <string>
#include <string_view>

namespace ketrova {

class TextWriter;

// The six lines of a world file: pixel width, two rotation terms and pixel
// height as the texts given, then the map X and Y of the upper-left pixel
// in PrintNumber form. CR LF after each line, nothing else.
void WriteWorldFile(TextWriter& writer, std::string_view pixelWidth, std::string_view rotation,
                    std::string_view pixelHeight, double x, double y);

// Line 4 for a square pixel whose size was typed as text: the text with a
// minus sign in front, or without the minus sign it already begins with,
// so "-5" becomes "5" and never the malformed "--5".
std::string NegatedSizeText(std::string_view sizeText);

// "fit", in any case: the world file comes from a fit of every control
// point rather than from a typed size.
bool IsFitPixelSize(std::string_view sizeText);

// A typed pixel size is taken only when the whole text is a positive
// decimal number without a sign ("30", "0.5", "2.5E-05"): it is written
// as typed, so anything else would make a world file that readers
// misplace or refuse. "fit" is taken too.
bool PixelSizeAccepted(std::string_view sizeText);

// The TFW and BPW form: the typed pixel size on line 1 and, negated, on
// line 4, both rotation terms "0.00000000".
void WriteTypedSizeWorldFile(TextWriter& writer, std::string_view pixelSizeText, double x,
                             double y);

// A world file from GDAL's six terms (origin at the upper-left corner):
// lines 1 to 4 the pixel terms, 5 and 6 the centre of the upper-left
// pixel, all in PlainNumber form so that readers get the terms back.
void WriteAffineWorldFile(TextWriter& writer, const std::array<double, 6>& transform);

}  // namespace ketrova
