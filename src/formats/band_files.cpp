#include "formats/band_files.hpp"

#include <charconv>

#include "text/text_writer.hpp"

namespace ketrova {

namespace {

std::string EightDecimals(double value) {
    char text[64];
    auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 8);
    if (error != std::errc()) {
        return "0.00000000";
    }
    std::string_view written(text, static_cast<std::size_t>(end - text));
    // A step that rounds to zero is written without its sign.
    if (written == "-0.00000000") {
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
    TextWriter bqw(path);
    bqw.PutLine(EightDecimals(grid.columnX));
    bqw.PutLine(northUp ? "0.000000" : EightDecimals(grid.columnY));
    bqw.PutLine(northUp ? "0.000000" : EightDecimals(grid.rowX));
    bqw.PutLine(EightDecimals(grid.rowY));
    bqw.PutPrint(grid.mapX).EndLine();
    bqw.PutPrint(grid.mapY).EndLine();
    bqw.Close();
}

void WriteBqwFile(const std::string& path, double pixelSize, double mapX, double mapY) {
    WriteBqwFile(path,
                 BandGrid{.columnX = pixelSize, .rowY = -pixelSize, .mapX = mapX, .mapY = mapY});
}

void WriteHdrFile(const std::string& path, std::int64_t rows, std::int64_t columns) {
    TextWriter hdr(path);
    hdr.PutLine("BYTEORDER M");
    hdr.PutLine("LAYOUT BSQ");
    hdr.Put("NROWS ").PutInteger(rows).EndLine();
    hdr.Put("NCOLS ").PutInteger(columns).EndLine();
    hdr.PutLine("NBANDS 1");
    hdr.PutLine("NBITS 8");
    hdr.Put("BANDROWBYTES ").PutInteger(columns).EndLine();
    hdr.Put("TOTALROWBYTES ").PutInteger(columns).EndLine();
    hdr.Close();
}

}  // namespace ketrova
