#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ketrova {

// The pair that lets a viewer place one raw band of a scene: a BQW world
// file (the world file of a .bsq image) and an HDR header.

// The folder, the scene name, "_b", the two-character band code and the
// extension (".bqw" or ".hdr"), joined as they are: the folder already ends
// with its separator.
std::string BandFileName(std::string_view dstDir, std::string_view scene, std::string_view bandCode,
                         std::string_view extension);

// The six terms of a band's world file: the map step of one column (x,
// then y), of one row (x, then y), and the centre of the upper-left pixel.
struct BandGrid {
    double columnX = 0;
    double columnY = 0;  // rotation term, line 2
    double rowX = 0;     // rotation term, line 3
    double rowY = 0;
    double mapX = 0;
    double mapY = 0;
    // Eight hold a metre's step to a hundred-millionth; a step in degrees
    // needs more, or a scene of thousands of cells drifts by metres.
    int stepDecimals = 8;
};

// Six lines: the steps with stepDecimals decimals, except that a north-up
// grid's rotation lines read "0.000000" (six), then the upper-left corner
// as read, in PrintNumber form.
void WriteBqwFile(const std::string& path, const BandGrid& grid);
// A north-up grid of square pixels of that size.
void WriteBqwFile(const std::string& path, double pixelSize, double mapX, double mapY);

// What one pixel of a band is, as the metadata states it.
enum class SampleKind { Unsigned, Signed, Float };
struct BandPixels {
    int bits = 8;
    SampleKind kind = SampleKind::Unsigned;
};

// Eight lines for one band: of unsigned 8-bit pixels the old header
// exactly, "BYTEORDER M" and both byte counts per row the column count.
// Wider pixels say their bits and bytes per row, and are little-endian
// ("BYTEORDER I"), as the archives' GeoTIFFs and the raw bands GDAL makes
// of them on any common machine; signed or floating pixels add PIXELTYPE.
// Counts are written as read, 64-bit.
void WriteHdrFile(const std::string& path, std::int64_t rows, std::int64_t columns,
                  BandPixels pixels = {});

}  // namespace ketrova
