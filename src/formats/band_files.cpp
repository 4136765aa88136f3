#include "formats/band_files.hpp"

#include <charconv>
#include <limits>

#include "core/conversion_error.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

namespace {

std::string Decimals(double value, int decimals) {
    char text[64];
    auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (error != std::errc()) {
        return "0." + std::string(static_cast<std::size_t>(decimals), '0');
    }
    std::string_view written(text, static_cast<std::size_t>(end - text));
    // A step that rounds to zero is written without its sign.
    if (written.starts_with('-') && written.find_first_not_of("0.", 1) == std::string_view::npos) {
        written.remove_prefix(1);
    }
    return std::string(written);
}

}  // namespace

std::string BandFileName(std::string_view dstDir, std::string_view scene, std::string_view bandCode,
                         std::string_view extension) {
    std::string name;
    name.reserve(dstDir.size() + scene.size() + 2 + bandCode.size() + extension.size());
    name.append(dstDir).append(scene).append("_b").append(bandCode).append(extension);
    return name;
}

void WriteBqwFile(const std::string& path, const BandGrid& grid) {
    const bool northUp = grid.columnY == 0 && grid.rowX == 0;
    const int decimals = grid.stepDecimals;
    TextWriter bqw(path);
    bqw.PutLine(Decimals(grid.columnX, decimals));
    bqw.PutLine(northUp ? "0.000000" : Decimals(grid.columnY, decimals));
    bqw.PutLine(northUp ? "0.000000" : Decimals(grid.rowX, decimals));
    bqw.PutLine(Decimals(grid.rowY, decimals));
    bqw.PutPrint(grid.mapX).EndLine();
    bqw.PutPrint(grid.mapY).EndLine();
    bqw.Close();
}

void WriteBqwFile(const std::string& path, double pixelSize, double mapX, double mapY) {
    WriteBqwFile(path,
                 BandGrid{.columnX = pixelSize, .rowY = -pixelSize, .mapX = mapX, .mapY = mapY});
}

void WriteHdrFile(const std::string& path, std::int64_t rows, std::int64_t columns,
                  BandPixels pixels) {
    const std::int64_t bytes = pixels.bits / 8;
    if (columns > std::numeric_limits<std::int64_t>::max() / bytes) {
        throw ConversionError(path, 0,
                              "a row of " + std::to_string(columns) + " pixels of " +
                                  std::to_string(pixels.bits) +
                                  " bits is more bytes than a header can count");
    }
    const std::int64_t rowBytes = columns * bytes;
    TextWriter hdr(path);
    // One byte has no order; the old headers said M, and still do.
    hdr.PutLine(pixels.bits > 8 ? "BYTEORDER I" : "BYTEORDER M");
    hdr.PutLine("LAYOUT BSQ");
    hdr.Put("NROWS ").PutInteger(rows).EndLine();
    hdr.Put("NCOLS ").PutInteger(columns).EndLine();
    hdr.PutLine("NBANDS 1");
    hdr.Put("NBITS ").PutInteger(pixels.bits).EndLine();
    hdr.Put("BANDROWBYTES ").PutInteger(rowBytes).EndLine();
    hdr.Put("TOTALROWBYTES ").PutInteger(rowBytes).EndLine();
    if (pixels.kind == SampleKind::Signed) {
        hdr.PutLine("PIXELTYPE SIGNEDINT");
    } else if (pixels.kind == SampleKind::Float) {
        hdr.PutLine("PIXELTYPE FLOAT");
    }
    hdr.Close();
}

}  // namespace ketrova
