#include "formats/band_files.hpp"

#include "text/text_writer.hpp"

namespace ketrova {

std::string BandFileName(std::string_view dstDir, std::string_view scene, std::string_view bandCode,
                         std::string_view extension) {
    std::string name;
    name.reserve(dstDir.size() + scene.size() + 2 + bandCode.size() + extension.size());
    name.append(dstDir).append(scene).append("_b").append(bandCode).append(extension);
    return name;
}

void WriteBqwFile(const std::string& path, int pixelSize, double mapX, double mapY) {
    TextWriter bqw(path);
    bqw.PutInteger(pixelSize).PutLine(".00000000");
    bqw.PutLine("0.000000");
    bqw.PutLine("0.000000");
    bqw.Put('-').PutInteger(pixelSize).PutLine(".00000000");
    bqw.PutPrint(mapX).EndLine();
    bqw.PutPrint(mapY).EndLine();
    bqw.Close();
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
