#include "text/numbers.hpp"
#include "text/powers_of_ten.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace ketrova {

namespace {

char* UpperExponent(char* out, char* end) {
    for (char* p = out; p != end; ++p) {
        if (*p == 'e') {
            *p = 'E';
        }
    }
    return end;
}

// %G layout of a decimal significand `digits` (no trailing zeros) times
// ten to the `exponent`, for at most 15 digits.
char* LayOutGeneral(char* out, bool negative, const char* digits, int count, int exponent) {
    if (negative) {
        *out++ = '-';
    }
    if (exponent < -4 || exponent >= 15) {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = '.';
            std::memcpy(out, digits + 1, static_cast<std::size_t>(count - 1));
            out += count - 1;
        }
        *out++ = 'E';
        *out++ = exponent < 0 ? '-' : '+';
        int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) {
            *out++ = '0';
        }
        return std::to_chars(out, out + 4, magnitude).ptr;
    }
    if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        std::memset(out, '0', static_cast<std::size_t>(-exponent - 1));
        out += -exponent - 1;
        std::memcpy(out, digits, static_cast<std::size_t>(count));
        return out + count;
    }
    int whole = exponent + 1;
    if (count <= whole) {
        std::memcpy(out, digits, static_cast<std::size_t>(count));
        std::memset(out + count, '0', static_cast<std::size_t>(whole - count));
        return out + whole;
    }
    std::memcpy(out, digits, static_cast<std::size_t>(whole));
    out += whole;
    *out++ = '.';
    std::memcpy(out, digits + whole, static_cast<std::size_t>(count - whole));
    return out + (count - whole);
}

// Nearest integer, halves to even, of a value from 0 to 2^52: adding and
// taking away 2^52 leaves no fraction bits. std::nearbyint would be a
// library call on the hot path.
double RoundBelow2To52(double value) {
    constexpr double kTwoTo52 = 4503599627370496.0;
    return (value + kTwoTo52) - kTwoTo52;
}

// Five decimal digits of a value below 100000, zero-padded.
void WriteFiveDigits(char* out, std::uint32_t value) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    std::uint32_t low = value % 10000;
    out[0] = static_cast<char>('0' + value / 10000);
    std::memcpy(out + 1, kPairs + 2 * (low / 100), 2);
    std::memcpy(out + 3, kPairs + 2 * (low % 100), 2);
}

// Fifteen digits of a value below 10^15, zero-padded.
void WriteFifteenDigits(char* out, std::uint64_t value) {
    std::uint64_t rest = value % 10000000000u;
    WriteFiveDigits(out, static_cast<std::uint32_t>(value / 10000000000u));
    WriteFiveDigits(out + 5, static_cast<std::uint32_t>(rest / 100000));
    WriteFiveDigits(out + 10, static_cast<std::uint32_t>(rest % 100000));
}

// 10^-9 to 10^15 for finding a value's decimal exponent; those below 1 are
// not exact, which at worst sends a value to the general path.
constexpr double kPowersFromMinus9[] = {1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1,
                                        1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                        1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// %.15G of a value from 10^-8 to 10^15 without a general conversion: scale
// it to fifteen integer digits by an exact power of ten and round. The
// fused multiply-add gives the rounding's true remainder, so the digits are
// the correctly rounded ones whenever the remainder is clearly less than
// one half; only near a tie, or when the estimated exponent was off, does
// the general path take over. Null then.
char* WriteRoundedFifteen(char* out, double value) {
    double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-8 && magnitude < 1e15)) {
        return nullptr;
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof(bits));
    int binaryExponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    int exponent = (binaryExponent * 1233) >> 12;  // floor(log10(2^e)): at most one low
    if (magnitude >= kPowersFromMinus9[exponent + 10]) {
        ++exponent;
    }
    int scale = 14 - exponent;
    if (scale < 0 || scale > 22) {
        return nullptr;
    }
    double power = kExactPowersOfTen[scale];
    double mantissa = RoundBelow2To52(magnitude * power);
    double remainder = std::fma(magnitude, power, -mantissa);
    if (!(std::fabs(remainder) < 0.4999999) || mantissa < 1e14 || mantissa >= 1e15) {
        return nullptr;
    }
    char digits[15];
    WriteFifteenDigits(digits, static_cast<std::uint64_t>(mantissa));
    int count = 15;
    while (count > 1 && digits[count - 1] == '0') {
        --count;
    }
    return LayOutGeneral(out, value < 0, digits, count, exponent);
}

}  // namespace

char* WritePlainNumber(char* out, double value) {
    if (value == 0) {
        *out = '0';
        return out + 1;
    }
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        return std::to_chars(out, out + kNumberTextMax, static_cast<std::int64_t>(value)).ptr;
    }
    if (char* end = WriteRoundedFifteen(out, value)) {
        return end;
    }
    return UpperExponent(
        out, std::to_chars(out, out + kNumberTextMax, value, std::chars_format::general, 15).ptr);
}

char* WritePlainNumberSingle(char* out, float value) {
    if (value == 0) {
        *out = '0';
        return out + 1;
    }
    return UpperExponent(
        out, std::to_chars(out, out + kNumberTextMax, value, std::chars_format::general, 7).ptr);
}

char* WriteStrNumber(char* out, double value) {
    bool negative = value < 0;
    if (!negative) {
        *out++ = ' ';
    }
    char* digits = negative ? out + 1 : out;
    char* end = WritePlainNumber(out, value);
    if (end - digits >= 2 && digits[0] == '0' && digits[1] == '.') {
        std::memmove(digits, digits + 1, static_cast<std::size_t>(end - digits - 1));
        --end;
    }
    return end;
}

char* WritePrintNumber(char* out, double value) {
    char* end = WriteStrNumber(out, value);
    *end = ' ';
    return end + 1;
}

char* WriteInteger(char* out, std::int64_t value) {
    return std::to_chars(out, out + kNumberTextMax, value).ptr;
}

namespace {

template <typename Writer, typename Value>
std::string Format(Writer writer, Value value) {
    char text[kNumberTextMax];
    return std::string(text, writer(text, value));
}

}  // namespace

std::string PlainNumber(double value) {
    return Format(WritePlainNumber, value);
}
std::string PlainNumberSingle(float value) {
    return Format(WritePlainNumberSingle, value);
}
std::string StrNumber(double value) {
    return Format(WriteStrNumber, value);
}
std::string PrintNumber(double value) {
    return Format(WritePrintNumber, value);
}

}  // namespace ketrova
