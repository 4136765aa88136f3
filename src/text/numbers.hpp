#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ketrova {

// The number at the start of a text, read the way option texts and lenient
// fields always were: blanks, tabs and line feeds are ignored wherever they
// stand; then a sign, digits, one point and an exponent (E or D), or an
// "&H"/"&O" hexadecimal or octal integer. A text that does not begin with a
// number reads as 0.
struct LeadingNumberScan {
    double value = 0;
    bool found = false;  // the text began with a number
};

// The PlainNumber text of a value, kept from the field it was read from
// when the field spells it already; empty when it must be formatted.
struct PlainText {
    char text[32];
    std::uint8_t size = 0;
    std::string_view View() const { return {text, size}; }
};

// With `plain`, a field that is a short plain decimal also yields its
// PlainNumber text, which spares the writer of a copied value the work.
LeadingNumberScan ScanLeadingNumber(std::string_view text, PlainText* plain = nullptr);
inline double LeadingNumber(std::string_view text) {
    return ScanLeadingNumber(text).value;
}

// The fast case of a number field: a short plain decimal ("-123.45": a
// sign, digits with at most one point, at most 15 significant digits, no
// exponent) from `begin` up to the first character that cannot continue
// it, before `limit`. Returns where it stopped, with `value` and, when
// asked, its PlainNumber text in `plain`; null when no such decimal stands
// there.
const char* ScanShortDecimal(const char* begin, const char* limit, double& value, PlainText* plain);

// Whether the whole text is one decimal number: a sign, digits with at most
// one point, and an exponent (E or D) with digits. Only such a field is a
// number where a target may hold either kind.
bool IsDecimalNumber(std::string_view token);

// Nearest integer, halves to the even neighbour.
double RoundHalfEven(double value);
// RoundHalfEven into a 64-bit integer; false when it does not fit.
bool ToInteger(double value, std::int64_t& result);

// Room that every Write*Number below needs at its destination.
inline constexpr std::size_t kNumberTextMax = 40;

// C's %.15G with "." as the decimal point; negative zero is "0".
char* WritePlainNumber(char* out, double value);
// 7 significant digits, for single-precision values.
char* WritePlainNumberSingle(char* out, float value);
// PlainNumber with a leading blank unless negative and no 0 before the
// point of a value between -1 and 1: " 12", "-3", " .5", "-.25".
char* WriteStrNumber(char* out, double value);
// StrNumber followed by one blank: what a print statement wrote.
char* WritePrintNumber(char* out, double value);
// Plain decimal digits.
char* WriteInteger(char* out, std::int64_t value);

std::string PlainNumber(double value);
std::string PlainNumberSingle(float value);
std::string StrNumber(double value);
std::string PrintNumber(double value);

}  // namespace ketrova
