#include "reproject/poly_poly.hpp"

#include <string>

#include "core/conversion_error.hpp"
#include "formats/crs_stated.hpp"
#include "formats/poly.hpp"
#include "reproject/crs_pair.hpp"
#include "reproject/crs_source.hpp"
#include "text/numbers.hpp"
#include "text/text_edit.hpp"
#include "text/text_reader.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

namespace {

// The next line that is not blank; false at the end of the file. `read`
// counts the lines read, so it is the line's number.
bool NextValueLine(TextReader& poly, std::string& line, std::int64_t& read) {
    while (poly.ReadLine(line)) {
        ++read;
        if (!TrimBlanks(line).empty()) {
            return true;
        }
    }
    return false;
}

double VertexValue(const TextReader& poly, const std::string& line, std::int64_t number) {
    std::string_view text = TrimBlanks(line);
    if (!IsDecimalNumber(text)) {
        poly.Fail(number, "not a number: " + QuoteForMessage(text));
    }
    return LeadingNumber(text);
}

}  // namespace

void ConvertPolyToPoly(ConversionJob& job, const ConversionOptions& given) {
    // A POLY states no system, but a .prj beside it may.
    const ConversionOptions options = WithStatedInput(job, given, CrsOfPrjBeside(job.SrcPath));
    CheckCrsPair(job, options);
    CrsObjects systems(job, options);
    TextReader poly(job.SrcPath);
    std::string identifier;
    std::string name;
    std::int64_t read = 0;
    for (std::string* head : {&identifier, &name}) {
        if (!poly.ReadLine(*head)) {
            poly.Fail(read + 1, "input past end of file");
        }
        ++read;
    }
    TextWriter out(job.DstPath);
    WritePolyHead(out, identifier, name);
    std::string line;
    while (NextValueLine(poly, line, read)) {
        std::int64_t xLine = read;
        double x = VertexValue(poly, line, xLine);
        if (!NextValueLine(poly, line, read)) {
            poly.Fail(xLine, "the vertex has no y: input past end of file");
        }
        double y = VertexValue(poly, line, read);
        try {
            ConvertMapPair(job, systems, options, x, y);
        } catch (const ConversionError& error) {
            poly.Fail(xLine, error.Description());
        }
        WritePolyVertex(out, PlainNumber(x), PlainNumber(y));
    }
    out.Close();
}

}  // namespace ketrova
