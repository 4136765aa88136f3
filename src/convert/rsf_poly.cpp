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

}  // namespace

bool HasPairedImage(const std::string& rsfPath) {
    std::string stem = rsfPath.substr(0, rsfPath.size() < 3 ? 0 : rsfPath.size() - 3);
    for (std::string_view extension : kImageExtensions) {
        if (FindInAnyCase(stem, extension)) {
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
