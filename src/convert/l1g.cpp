#include "convert/l1g.hpp"

#include <array>

#include "convert/metadata_text.hpp"
#include "formats/band_files.hpp"
#include "system/folder_making.hpp"

namespace ketrova {

namespace {

struct L1gScan {
    double mapX = 0;
    double mapY = 0;
    // Column and row counts of the 15-, 30- and 60-metre images, in that
    // order, 64-bit: an image wider than 32,767 pixels is written as read.
    std::array<std::int64_t, 6> counts{};
};

// The third field of a NAME = VALUE line: the name and the equals sign
// read as two numbers first.
double ThirdField(TextReader& reader) {
    reader.ReadNumber();
    reader.ReadNumber();
    return reader.ReadNumber();
}

std::int64_t ThirdFieldInteger(TextReader& reader) {
    reader.ReadNumber();
    reader.ReadNumber();
    return reader.ReadInteger();
}

// The lines after the lower-right corner's longitude are the upper-left
// corner's map X and Y; those after its map Y are the six image counts.
L1gScan ScanL1g(TextReader& reader) {
    L1gScan scan;
    std::string line;
    while (reader.ReadLine(line)) {
        if (LineHas(line, "PRODUCT_LR_CORNER_LON")) {
            scan.mapX = ThirdField(reader);
            scan.mapY = ThirdField(reader);
        } else if (LineHas(line, "PRODUCT_LR_CORNER_MAPY")) {
            for (std::int64_t& count : scan.counts) {
                count = ThirdFieldInteger(reader);
            }
        }
    }
    return scan;
}

struct Band {
    int scene;  // 0 the first scene name, 1 the second
    std::string_view code;
    int pixelSize;
    int countPair;  // 0 the 15-metre counts, 1 the 30-metre, 2 the 60-metre
};

// Band code "60" has a header but no world file.
constexpr std::array<Band, 9> kWorldFiles = {{
    {0, "10", 30, 1},
    {0, "20", 30, 1},
    {0, "30", 30, 1},
    {0, "40", 30, 1},
    {0, "50", 30, 1},
    {0, "61", 60, 2},
    {1, "62", 60, 2},
    {1, "70", 30, 1},
    {1, "80", 15, 0},
}};

constexpr std::array<Band, 10> kHeaders = {{
    {0, "10", 30, 1},
    {0, "20", 30, 1},
    {0, "30", 30, 1},
    {0, "40", 30, 1},
    {0, "50", 30, 1},
    {0, "60", 30, 1},
    {0, "61", 60, 2},
    {1, "62", 60, 2},
    {1, "70", 30, 1},
    {1, "80", 15, 0},
}};

}  // namespace

void ConvertL1gToBqw(ConversionJob& job, const ConversionOptions&) {
    WriteCleanCopy(job.SrcPath, job.TempFilePath, CleaningRules{.dropValueAndQuotes = true});
    L1gScan scan = ScanCleanCopy(job.TempFilePath, job.SrcPath, ScanL1g);

    // Bands 6.2, 7 and 8 are the scene's second file set, named with L72.
    const std::array<std::string, 2> scenes = {
        std::string(MidText(job.SrcTitle, 1, 21)),
        "L72" + std::string(MidText(job.SrcTitle, 4, 18)),
    };
    MakeFolders(job.DstDir);
    for (const Band& band : kWorldFiles) {
        WriteBqwFile(BandFileName(job.DstDir, scenes[band.scene], band.code, ".bqw"),
                     band.pixelSize, scan.mapX, scan.mapY);
    }
    for (const Band& band : kHeaders) {
        const std::int64_t columns = scan.counts[2 * band.countPair];
        const std::int64_t rows = scan.counts[2 * band.countPair + 1];
        WriteHdrFile(BandFileName(job.DstDir, scenes[band.scene], band.code, ".hdr"), rows,
                     columns);
    }
}

}  // namespace ketrova
