/*
 * Checks how numbers turn into text and text into numbers. Tables of hard cases pin the exact
 * spellings and the values read from odd texts, and short tests cover rounding and the conversion
 * to integers. Two long runs then compare against the C library: PlainNumber with printf, and
 * ScanLeadingNumber with strtod. The last run also ties both directions together, as a spelling
 * kept by the scan must equal what PlainNumber gives for the value.
 */
#include "text/numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace ketrova {
namespace {

struct NumberCase {
    double value;
    const char* plain;
    // Starts with a blank for the sign of a number that is not negative, and has no zero before
    // the point: 0.5 gives " .5" and -0.25 gives "-.25".
    const char* str;
};

class NumberForms : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberForms, PlainStrAndPrint) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(PlainNumber(c.value), c.plain);
    EXPECT_EQ(StrNumber(c.value), c.str);
    // The printed form is the str form with one more blank behind it.
    EXPECT_EQ(PrintNumber(c.value), std::string(c.str) + " ");
}

// The cases stand around the changes of form. Up to 15 digits are written out, 1e15 and above take
// an exponent, and so does 0.00001, while 0.0001 does not. Exponents have a sign and at least two
// digits, and negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    HardCases, NumberForms,
    ::testing::Values(
        NumberCase{0.5, "0.5", " .5"}, NumberCase{-0.25, "-0.25", "-.25"},
        NumberCase{30, "30", " 30"}, NumberCase{30.3, "30.3", " 30.3"}, NumberCase{12, "12", " 12"},
        NumberCase{-3, "-3", "-3"}, NumberCase{-3.5, "-3.5", "-3.5"}, NumberCase{0, "0", " 0"},
        NumberCase{-0.0, "0", " 0"}, NumberCase{1e16, "1E+16", " 1E+16"},
        NumberCase{1e15, "1E+15", " 1E+15"},
        NumberCase{999999999999999.0, "999999999999999", " 999999999999999"},
        NumberCase{123456789012345.6, "123456789012346", " 123456789012346"},
        NumberCase{0.0001, "0.0001", " .0001"}, NumberCase{0.00001, "1E-05", " 1E-05"},
        NumberCase{-0.00001, "-1E-05", "-1E-05"}, NumberCase{1.5e-7, "1.5E-07", " 1.5E-07"},
        NumberCase{1e-300, "1E-300", " 1E-300"},
        NumberCase{5e-324, "4.94065645841247E-324", " 4.94065645841247E-324"},
        // 16 and 17 significant digits round to 15.
        NumberCase{1234567890123456.0, "1.23456789012346E+15", " 1.23456789012346E+15"},
        NumberCase{0.1 + 0.2, "0.3", " .3"},
        NumberCase{2.0 / 3.0, "0.666666666666667", " .666666666666667"},
        NumberCase{-1.0 / 3.0, "-0.333333333333333", "-.333333333333333"},
        NumberCase{4391520.25, "4391520.25", " 4391520.25"},
        NumberCase{1e100, "1E+100", " 1E+100"}));

TEST(PlainNumberSingle, SevenSignificantDigits) {
    EXPECT_EQ(PlainNumberSingle(5.1f), "5.1");
    EXPECT_EQ(PlainNumberSingle(6.1f), "6.1");
    EXPECT_EQ(PlainNumberSingle(100.0f), "100");
    // The nearest float to 33.333332 has more digits than this; seven significant ones leave
    // 33.33333.
    EXPECT_EQ(PlainNumberSingle(33.333332f), "33.33333");
    EXPECT_EQ(PlainNumberSingle(0.0f), "0");
    EXPECT_EQ(PlainNumberSingle(1e-5f), "1E-05");
}

struct LeadingCase {
    const char* text;
    double value;
    // Tells a zero that was read from no number at all: "0.0" and "PixSize" both give the value 0.
    bool found;
};

class LeadingNumbers : public ::testing::TestWithParam<LeadingCase> {};

TEST_P(LeadingNumbers, ReadsWhatValReads) {
    const LeadingCase& c = GetParam();
    LeadingNumberScan scan = ScanLeadingNumber(c.text);
    EXPECT_EQ(scan.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(scan.found, c.found) << '"' << c.text << '"';
}

// Blanks inside a number are passed over, so " 1 2" is 12. Hexadecimal wraps by width: &HFFFF is
// 65535 - 65536 = -1 as a 16-bit value, while &H10000 needs more bits and stays 65536. An exponent
// without digits is left out, so "2e+" is 2. Values too large or too small still count as found,
// as infinity or 0.
INSTANTIATE_TEST_SUITE_P(
    OddTexts, LeadingNumbers,
    ::testing::Values(
        LeadingCase{"35", 35, true}, LeadingCase{"35abc", 35, true}, LeadingCase{" 1 2", 12, true},
        LeadingCase{"\t-\n.5", -0.5, true}, LeadingCase{"&H1F", 31, true},
        LeadingCase{"&h1f", 31, true}, LeadingCase{"&HFFFF", -1, true},
        LeadingCase{"&H10000", 65536, true}, LeadingCase{"&HFFFFFFFF", -1, true},
        LeadingCase{"&O17", 15, true}, LeadingCase{"&H", 0, false}, LeadingCase{"&", 0, false},
        LeadingCase{"-5", -5, true}, LeadingCase{"+7", 7, true}, LeadingCase{"--5", 0, false},
        LeadingCase{"PixSize", 0, false}, LeadingCase{"", 0, false}, LeadingCase{".", 0, false},
        LeadingCase{"2.5e3x", 2500, true}, LeadingCase{"1D2", 100, true},
        LeadingCase{"2e", 2, true}, LeadingCase{"2e+", 2, true}, LeadingCase{"1.2.3", 1.2, true},
        LeadingCase{"5)", 5, true}, LeadingCase{"0.0", 0, true}, LeadingCase{"1e-400", 0, true},
        LeadingCase{"1e400", std::numeric_limits<double>::infinity(), true}));

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(RoundHalfEven(0.5), 0);
    EXPECT_EQ(RoundHalfEven(1.5), 2);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(-1.5), -2);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(2.4), 2);
    EXPECT_EQ(RoundHalfEven(2.6), 3);
}

// The value is rounded before it is stored, so 3.5 gives 4. The 64-bit limit is about 9.22e18,
// which puts -9.2e18 inside and 9.3e18 outside; NaN and infinity have no integer at all.
TEST(ToInteger, RefusesWhatDoesNotFit) {
    std::int64_t value = 0;
    EXPECT_TRUE(ToInteger(3.5, value));
    EXPECT_EQ(value, 4);
    EXPECT_TRUE(ToInteger(-9.2e18, value));
    EXPECT_FALSE(ToInteger(9.3e18, value));
    EXPECT_FALSE(ToInteger(std::nan(""), value));
    EXPECT_FALSE(ToInteger(std::numeric_limits<double>::infinity(), value));
}

}  // namespace
}  // namespace ketrova

namespace ketrova {
namespace {

std::string PrintfG15(double value) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.15G", value);
    // printf writes negative zero as "-0", while PlainNumber drops the sign, so zero is handled
    // apart.
    return value == 0 ? "0" : text;
}

// These doubles hold the half exactly, so the rule for ties decides: ...345.5 goes up to the even
// 346, ...344.5 down to the even 344. In the last two cases rounding carries into a new power of
// ten, and the form must be chosen after it: 999999999999999.5 becomes 1E+15, and the value just
// under 0.0001 is written without an exponent.
TEST(PlainNumber, ExactTiesRoundHalfToEven) {
    EXPECT_EQ(PlainNumber(123456789012345.5), "123456789012346");
    EXPECT_EQ(PlainNumber(123456789012344.5), "123456789012344");
    EXPECT_EQ(PlainNumber(0.000244140625), "0.000244140625");
    EXPECT_EQ(PlainNumber(1.25e-8), "1.25E-08");
    EXPECT_EQ(PlainNumber(999999999999999.5), "1E+15");
    EXPECT_EQ(PlainNumber(9.9999999999999995e-5), "0.0001");
}

TEST(PlainNumber, AgreesWithPrintfAcrossMagnitudes) {
    // Values as they stand in files (decimals of a few places) and raw bit
    // patterns of every magnitude, subnormals included.
    std::uint64_t state = 88172645463325252ull;
    // A xorshift generator: the fixed start makes a failure repeatable, and the state must never
    // be zero, as it would then stay zero.
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 200000; ++i) {
        // A whole number from -10^12 up to 10^12 - 1, divided by a power of ten from 10^0 to
        // 10^11.
        double decimal = static_cast<double>(static_cast<std::int64_t>(next() % 2000000000000ull) -
                                             1000000000000ll) /
                         std::pow(10.0, static_cast<double>(next() % 12));
        std::uint64_t bits = next();
        double raw = 0;
        // Copying the bytes turns the bit pattern into a double without breaking the aliasing
        // rules.
        std::memcpy(&raw, &bits, sizeof(raw));
        for (double value : {decimal, raw}) {
            // Random bits also give infinities and NaNs, which are left out of the comparison.
            if (std::isfinite(value)) {
                ASSERT_EQ(PlainNumber(value), PrintfG15(value)) << std::hexfloat << value;
            }
        }
    }
}

}  // namespace
}  // namespace ketrova

namespace ketrova {
namespace {

// A field's own spelling, when the reader keeps it, is exactly what
// formatting the value gives.
TEST(PlainText, KeptSpellingEqualsFormatting) {
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&state](unsigned range) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<unsigned>(state % range);
    };
    int kept = 0;
    for (int i = 0; i < 200000; ++i) {
        // Builds a sign in a quarter of the cases, up to two leading zeros, up to 15 digits and,
        // in two thirds of the cases, a point with up to 11 decimals. Some tokens therefore have
        // more than 15 significant digits.
        std::string token;
        if (next(4) == 0) {
            token += next(2) == 0 ? "-" : "+";
        }
        for (unsigned n = next(3); n > 0; --n) {
            token += '0';  // leading zeros
        }
        for (unsigned n = next(16); n > 0; --n) {
            token += static_cast<char>('0' + next(10));
        }
        if (next(3) != 0) {
            token += '.';
            for (unsigned n = next(12); n > 0; --n) {
                // Half the time the range is 1, which can only give the digit 0. Zeros at the end,
                // which a formatted number does not have, thus come up often.
                token += static_cast<char>('0' + next(next(2) == 0 ? 1 : 10));
            }
        }
        PlainText plain;
        LeadingNumberScan scan = ScanLeadingNumber(token, &plain);
        // A token may be empty or only a sign or a point, and then there is no value to compare.
        if (!scan.found) {
            continue;
        }
        EXPECT_EQ(scan.value, std::strtod(token.c_str(), nullptr)) << token;
        // Size 0 means that the scan kept no spelling, and the text has to come from formatting
        // the value.
        if (plain.size != 0) {
            ++kept;
            ASSERT_EQ(plain.View(), PlainNumber(scan.value)) << token;
        }
    }
    // Guards the test itself: if the scan stopped keeping spellings, the comparison above would
    // pass without having compared anything.
    EXPECT_GT(kept, 100000);
}

}  // namespace
}  // namespace ketrova
