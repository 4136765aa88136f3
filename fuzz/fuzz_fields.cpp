// The text layer on arbitrary bytes: whole lines, every kind of free
// field, LeadingNumber, and the number forms checked against printf.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/conversion_error.hpp"
#include "fuzz_support.hpp"
#include "text/numbers.hpp"
#include "text/text_reader.hpp"

namespace {

using namespace ketrova;

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

void CheckNumberForms(double value) {
    if (!std::isfinite(value)) {
        return;
    }
    char expected[64];
    std::snprintf(expected, sizeof(expected), "%.15G", value);
    std::string plain = PlainNumber(value);
    Check(plain == (value == 0 ? "0" : expected), "PlainNumber is %.15G");
    std::string str = StrNumber(value);
    Check(!str.empty() && (str[0] == ' ' || str[0] == '-'), "StrNumber has its sign place");
    Check(PrintNumber(value) == str + " ", "PrintNumber is StrNumber and a blank");
}

void ReadFields(const std::string& path, std::uint8_t pattern) {
    TextReader reader(path);
    for (int field = 0; field < 64 && !reader.AtEnd(); ++field) {
        switch ((pattern >> (field % 4 * 2)) & 3) {
            case 0:
                CheckNumberForms(reader.ReadNumber());
                break;
            case 1:
                reader.ReadInteger();
                break;
            case 2: {
                PlainText plain;
                double value = reader.ReadStrictNumber(&plain);
                Check(plain.size == 0 || plain.View() == PlainNumber(value),
                      "a kept spelling is the PlainNumber text");
                break;
            }
            default:
                if (field % 3 == 0) {
                    std::string rest;
                    reader.ReadLine(rest);
                } else {
                    reader.ReadAny();
                }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = ketrova::fuzz::PrivateFolder();
    const std::string path = folder + "fields.txt";
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ketrova::fuzz::WriteFile(path, bytes);

    ketrova::LeadingNumberScan scan = ketrova::ScanLeadingNumber(bytes);
    CheckNumberForms(scan.value);
    if (size >= sizeof(double)) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof(raw));
        CheckNumberForms(raw);
    }
    try {
        ketrova::TextReader lines(path);
        std::string line;
        while (lines.ReadLine(line)) {
        }
        ketrova::TextReader counting(path);
        counting.CountContentLines();
        ReadFields(path, size > 0 ? data[0] : 0);
    } catch (const ketrova::ConversionError&) {
        // Bad input is reported, never a crash.
    }
    return 0;
}
