#include "convert/rsf_poly.hpp"

#include <array>
#include <string_view>

#include "formats/poly.hpp"
#include "system/file_probe.hpp"
#include "text/text_reader.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

namespace {

constexpr std::array<std::string_view, 3> kImageExtensions = {"jpg", "tif", "bmp"};
constexpr int kRsfFields = 8;
constexpr int kMapYField = 4;
constexpr int kMapXField = 5;

char Capital(char c) {
    return static_cast<char>(c - 'a' + 'A');
}

// Each of the eight spellings of a three-letter extension, small letters
// first: a few probes, where listing the folder would cost a batch dearly.
bool ExistsInAnyCase(std::string stem, std::string_view extension) {
    std::size_t at = stem.size();
    stem += extension;
    for (unsigned capitals = 0; capitals < (1u << extension.size()); ++capitals) {
        for (std::size_t i = 0; i < extension.size(); ++i) {
            stem[at + i] = (capitals >> i & 1u) != 0 ? Capital(extension[i]) : extension[i];
        }
        if (FileExists(stem)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool HasPairedImage(const std::string& rsfPath) {
    std::string stem = rsfPath.substr(0, rsfPath.size() < 3 ? 0 : rsfPath.size() - 3);
    for (std::string_view extension : kImageExtensions) {
        if (ExistsInAnyCase(stem, extension)) {
            return true;
        }
    }
    return false;
}

void ConvertRsfToPoly(ConversionJob& job, const ConversionOptions& options) {
    if (options.PairsOnly && !HasPairedImage(job.SrcPath)) {
        // Finishing in silence would read as success: say why nothing came.
        job.Warn(job.SrcPath + ": no outline was written: \"pairs only\" is on and no image (" +
                 job.SrcBase + ".jpg, .tif or .bmp, in any case) stands beside the RSF");
        return;
    }
    TextReader rsf(job.SrcPath);
    std::string header;
    // Read before the destination is replaced: an empty source loses no
    // older outline.
    if (!rsf.ReadLine(header)) {
        rsf.Fail(1, "input past end of file (an RSF begins with its header line)");
    }
    TextWriter poly(job.DstPath);
    WritePolyHead(poly, "999", job.SrcBase);
    std::array<AnyField, kRsfFields - 1> fields;
    for (;;) {
        // Blank lines are no rows, as everywhere RSF rows are read.
        rsf.SkipBlankLines();
        if (rsf.AtEnd()) {
            break;
        }
        for (AnyField& field : fields) {
            field = rsf.ReadAny();
        }
        rsf.ReadText();  // the flag, and any fields after it
        WritePolyVertex(poly, fields[kMapXField].text, fields[kMapYField].text);
    }
    poly.Close();
}

}  // namespace ketrova
