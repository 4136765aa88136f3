#pragma once

#include <array>

namespace ketrova {

// The bytes that end lines and fields, as every reading of lines and free
// fields sees them.
inline bool IsBlank(int c) {
    return c == ' ' || c == '\t';
}

inline bool IsLineEnd(int c) {
    return c == '\r' || c == '\n';
}

// Blank, tab, comma and the line ends, looked up: the token scan runs over
// nearly every byte of a table.
inline constexpr auto kTokenEnds = [] {
    std::array<bool, 256> ends{};
    for (unsigned char c : {' ', ',', '\t', '\r', '\n'}) {
        ends[c] = true;
    }
    return ends;
}();

inline bool IsTokenEnd(char c) {
    return kTokenEnds[static_cast<unsigned char>(c)];
}

}  // namespace ketrova
