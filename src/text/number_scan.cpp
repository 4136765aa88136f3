#include "text/numbers.hpp"
#include "text/powers_of_ten.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace ketrova {

namespace {

bool IsIgnorable(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool IsExponentLetter(char c) {
    return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

int DigitValue(char c, int radix) {
    int digit = -1;
    if (c >= '0' && c <= '9') {
        digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
    }
    return digit < radix ? digit : -1;
}

// "&H" and "&O" literals wrap like the integer literals they were: up to
// 16 bits as a 16-bit value (&HFFFF is -1), up to 32 bits as a 32-bit one.
LeadingNumberScan ScanRadixInteger(std::string_view text, std::size_t pos, int radix) {
    LeadingNumberScan scan;
    double magnitude = 0;
    for (; pos < text.size(); ++pos) {
        if (IsIgnorable(text[pos])) {
            continue;
        }
        int digit = DigitValue(text[pos], radix);
        if (digit < 0) {
            break;
        }
        magnitude = magnitude * radix + digit;
        scan.found = true;
    }
    if (magnitude <= 0xFFFF) {
        scan.value = static_cast<std::int16_t>(static_cast<std::uint16_t>(magnitude));
    } else if (magnitude <= 0xFFFFFFFFu) {
        scan.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    } else {
        scan.value = magnitude;
    }
    return scan;
}

// Collects the characters of a decimal number into a compact buffer for
// from_chars; stays on the stack for every number of ordinary length.
class NumberBuffer {
  public:
    void Push(char c) {
        if (size_ < sizeof(small_)) {
            small_[size_] = c;
        } else {
            if (size_ == sizeof(small_)) {
                large_.assign(small_, size_);
            }
            large_.push_back(c);
        }
        ++size_;
    }
    const char* Data() const { return size_ <= sizeof(small_) ? small_ : large_.data(); }
    std::size_t Size() const { return size_; }

  private:
    char small_[64];
    std::string large_;
    std::size_t size_ = 0;
};

struct ShortDecimal {
    std::uint64_t mantissa = 0;
    int decimals = 0;
    bool point = false;
};

// Up to 31 bytes in at most two overlapping moves of a fixed size: a
// call to memcpy for a few digits costs more than the copy.
void CopyShort(char* out, const char* from, std::size_t size) {
    if (size >= 16) {
        std::memcpy(out, from, 16);
        std::memcpy(out + size - 16, from + size - 16, 16);
    } else if (size >= 8) {
        std::memcpy(out, from, 8);
        std::memcpy(out + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
        std::memcpy(out, from, 4);
        std::memcpy(out + size - 4, from + size - 4, 4);
    } else {
        for (std::size_t i = 0; i < size; ++i) {
            out[i] = from[i];
        }
    }
}

// PlainNumber of a short decimal's value, cut from its own text: a decimal
// of at most 15 significant digits in %G's fixed range is exactly what
// %.15G prints for the double nearest to it, because no other such decimal
// lies within an ulp of that double. Only its leading zeros, trailing
// zeros and a bare point go.
void SpellShortDecimal(const char* begin, const char* end, bool negative,
                       const ShortDecimal& decimal, PlainText& plain) {
    if (decimal.mantissa == 0) {
        plain.text[0] = '0';
        plain.size = 1;
        return;
    }
    // Below 10^-4 %G switches to the exponent form: m < 10^(decimals - 4).
    if ((decimal.decimals > 4 &&
         static_cast<double>(decimal.mantissa) < kExactPowersOfTen[decimal.decimals - 4]) ||
        end - begin > static_cast<std::ptrdiff_t>(sizeof(plain.text)) - 2) {
        return;  // %G writes it with an exponent, or the field is padded past reason
    }
    while (*begin == '0') {
        ++begin;
    }
    if (decimal.point) {
        while (end[-1] == '0') {
            --end;
        }
        if (end[-1] == '.') {
            --end;
        }
    }
    char* out = plain.text;
    if (negative) {
        *out++ = '-';
    }
    if (*begin == '.') {
        *out++ = '0';
    }
    CopyShort(out, begin, static_cast<std::size_t>(end - begin));
    plain.size = static_cast<std::uint8_t>(out + (end - begin) - plain.text);
}

// The common case, a field that is one plain decimal number and nothing
// else, read without the general scan.
bool ScanPlainDecimal(std::string_view text, LeadingNumberScan& scan, PlainText* plain) {
    const char* end = text.data() + text.size();
    double value = 0;
    const char* stop = ScanShortDecimal(text.data(), end, value, plain);
    if (stop == end) {
        scan = {value, true};
        return true;
    }
    if (plain != nullptr) {
        plain->size = 0;
    }
    std::size_t start = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (start >= text.size() ||
        !((text[start] >= '0' && text[start] <= '9') || text[start] == '.')) {
        return false;
    }
    auto result = std::from_chars(text.data() + start, end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end) {
        return false;
    }
    scan = {text[0] == '-' ? -value : value, true};
    return true;
}

}  // namespace

const char* ScanShortDecimal(const char* begin, const char* limit, double& value,
                             PlainText* plain) {
    const char* p = begin;
    bool negative = p != limit && *p == '-';
    if (p != limit && (*p == '-' || *p == '+')) {
        ++p;
    }
    const char* digitsBegin = p;
    std::uint64_t mantissa = 0;
    const char* point = nullptr;
    for (; p != limit; ++p) {
        unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit < 10) {
            mantissa = mantissa * 10 + digit;
        } else if (*p == '.' && point == nullptr) {
            point = p;
        } else {
            break;
        }
    }
    std::ptrdiff_t digits = (p - digitsBegin) - (point != nullptr);
    int decimals = point != nullptr ? static_cast<int>(p - point - 1) : 0;
    // Up to 19 digits cannot overflow; below 10^15 is at most 15
    // significant digits; an integer below 2^53 over an exact power of ten
    // gives the correctly rounded value in one division.
    if (digits == 0 || digits > 19 || mantissa >= 1000000000000000u || decimals > 22) {
        return nullptr;
    }
    ShortDecimal decimal{mantissa, decimals, point != nullptr};
    // An integer needs no division: its conversion is already exact.
    double magnitude = static_cast<double>(mantissa);
    if (decimals != 0) {
        magnitude /= kExactPowersOfTen[decimals];
    }
    value = negative ? -magnitude : magnitude;
    if (plain != nullptr) {
        plain->size = 0;
        SpellShortDecimal(digitsBegin, p, negative, decimal, *plain);
    }
    return p;
}

LeadingNumberScan ScanLeadingNumber(std::string_view text, PlainText* plain) {
    if (plain != nullptr) {
        plain->size = 0;
    }
    if (LeadingNumberScan scan; ScanPlainDecimal(text, scan, plain)) {
        return scan;
    }
    std::size_t pos = 0;
    auto skipIgnorable = [&] {
        while (pos < text.size() && IsIgnorable(text[pos])) {
            ++pos;
        }
    };
    skipIgnorable();
    if (pos + 1 < text.size() && text[pos] == '&') {
        std::size_t next = pos + 1;
        while (next < text.size() && IsIgnorable(text[next])) {
            ++next;
        }
        if (next < text.size() && (text[next] == 'H' || text[next] == 'h')) {
            return ScanRadixInteger(text, next + 1, 16);
        }
        if (next < text.size() && (text[next] == 'O' || text[next] == 'o')) {
            return ScanRadixInteger(text, next + 1, 8);
        }
        return {};
    }

    NumberBuffer number;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    bool sawDigit = false;
    bool sawPoint = false;
    // Significant digits before the point, to tell overflow from underflow.
    long integerDigits = 0;
    for (; pos < text.size(); ++pos) {
        char c = text[pos];
        if (IsIgnorable(c)) {
            continue;
        }
        if (c >= '0' && c <= '9') {
            if (!sawPoint && (integerDigits > 0 || c != '0')) {
                ++integerDigits;
            }
            number.Push(c);
            sawDigit = true;
        } else if (c == '.' && !sawPoint) {
            number.Push(c);
            sawPoint = true;
        } else {
            break;
        }
    }
    if (!sawDigit) {
        return {};
    }

    // An exponent counts only when digits follow its letter and sign.
    long exponent = 0;
    if (pos < text.size() && IsExponentLetter(text[pos])) {
        std::size_t look = pos + 1;
        auto skipAt = [&] {
            while (look < text.size() && IsIgnorable(text[look])) {
                ++look;
            }
        };
        skipAt();
        bool exponentNegative = false;
        if (look < text.size() && (text[look] == '+' || text[look] == '-')) {
            exponentNegative = text[look] == '-';
            ++look;
        }
        skipAt();
        if (look < text.size() && text[look] >= '0' && text[look] <= '9') {
            number.Push('e');
            if (exponentNegative) {
                number.Push('-');
            }
            for (; look < text.size(); ++look) {
                char c = text[look];
                if (IsIgnorable(c)) {
                    continue;
                }
                if (c < '0' || c > '9') {
                    break;
                }
                number.Push(c);
                if (exponent < 100000) {
                    exponent = exponent * 10 + (c - '0');
                }
            }
            if (exponentNegative) {
                exponent = -exponent;
            }
        }
    }

    LeadingNumberScan scan;
    scan.found = true;
    double value = 0;
    auto [end, error] = std::from_chars(number.Data(), number.Data() + number.Size(), value,
                                        std::chars_format::general);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        value = integerDigits + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    scan.value = negative ? -value : value;
    return scan;
}

bool IsDecimalNumber(std::string_view token) {
    std::size_t i = 0;
    auto digits = [&] {
        std::size_t from = i;
        while (i < token.size() && token[i] >= '0' && token[i] <= '9') {
            ++i;
        }
        return i - from;
    };
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        ++i;
    }
    std::size_t mantissa = digits();
    if (i < token.size() && token[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) {
        return false;
    }
    if (i < token.size() && std::string_view("EeDd").find(token[i]) != std::string_view::npos) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
            ++i;
        }
        if (digits() == 0) {
            return false;
        }
    }
    return i == token.size();
}

double RoundHalfEven(double value) {
    return std::nearbyint(value);
}

bool ToInteger(double value, std::int64_t& result) {
    double rounded = RoundHalfEven(value);
    // 2^63 is exact in a double; anything at or past it does not fit.
    if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0)) {
        return false;
    }
    result = static_cast<std::int64_t>(rounded);
    return true;
}

}  // namespace ketrova
