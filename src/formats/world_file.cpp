#include "formats/world_file.hpp"

#include <cmath>

#include "text/numbers.hpp"
#include "text/text_case.hpp"
#include "text/text_writer.hpp"

namespace ketrova {

bool IsFitPixelSize(std::string_view sizeText) {
    return EqualsIgnoringCase(sizeText, "fit");
}

bool PixelSizeAccepted(std::string_view sizeText) {
    if (IsFitPixelSize(sizeText)) {
        return true;
    }
    if (sizeText.empty() || sizeText.front() == '+' || sizeText.front() == '-' ||
        sizeText.find_first_of("Dd") != std::string_view::npos || !IsDecimalNumber(sizeText)) {
        return false;
    }
    double size = LeadingNumber(sizeText);
    return size > 0 && std::isfinite(size);
}

void WriteWorldFile(TextWriter& writer, std::string_view pixelWidth, std::string_view rotation,
                    std::string_view pixelHeight, double x, double y) {
    writer.PutLine(pixelWidth).PutLine(rotation).PutLine(rotation).PutLine(pixelHeight);
    writer.PutPrint(x).EndLine().PutPrint(y).EndLine();
}

std::string NegatedSizeText(std::string_view sizeText) {
    if (sizeText.starts_with('-')) {
        return std::string(sizeText.substr(1));
    }
    std::string negated;
    negated.reserve(sizeText.size() + 1);
    negated.push_back('-');
    negated.append(sizeText);
    return negated;
}

void WriteTypedSizeWorldFile(TextWriter& writer, std::string_view pixelSizeText, double x,
                             double y) {
    WriteWorldFile(writer, pixelSizeText, "0.00000000", NegatedSizeText(pixelSizeText), x, y);
}

void WriteAffineWorldFile(TextWriter& writer, const std::array<double, 6>& t) {
    writer.PutPlain(t[1]).EndLine().PutPlain(t[4]).EndLine();
    writer.PutPlain(t[2]).EndLine().PutPlain(t[5]).EndLine();
    writer.PutPlain(t[0] + 0.5 * t[1] + 0.5 * t[2]).EndLine();
    writer.PutPlain(t[3] + 0.5 * t[4] + 0.5 * t[5]).EndLine();
}

}  // namespace ketrova
