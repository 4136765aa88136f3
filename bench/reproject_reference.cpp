// The floor for a TIC to TIC reprojection: a plain program that reads the
// TIC (both pairs rounded to integers, halves to even, as ketrova reads
// them with --both-pairs), converts every pair with PROJ's own batch call
// (proj_trans_generic over a block of 4,096 records) between the same two
// definitions, and writes the same bytes ketrova writes (its own number
// text, so that the files can be compared byte for byte). Prints the
// seconds taken.
// Usage: reproject_reference IN.TIC OUT.TIC SOURCE-DEF TARGET-DEF
#include <proj.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "text/numbers.hpp"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: reproject_reference IN.TIC OUT.TIC SOURCE-DEF TARGET-DEF\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    PJ_CONTEXT* context = proj_context_create();
    PJ* raw = proj_create_crs_to_crs(context, argv[3], argv[4], nullptr);
    PJ* operation = raw != nullptr ? proj_normalize_for_visualization(context, raw) : nullptr;
    if (operation == nullptr) {
        std::fprintf(stderr, "reproject_reference: no operation between the two systems\n");
        return 1;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    std::FILE* out = std::fopen(argv[2], "wb");
    if (in == nullptr || out == nullptr) {
        std::perror("reproject_reference");
        return 1;
    }
    static char inBuffer[1 << 16];
    static char outBuffer[1 << 16];
    std::setvbuf(in, inBuffer, _IOFBF, sizeof inBuffer);
    std::setvbuf(out, outBuffer, _IOFBF, sizeof outBuffer);
    constexpr std::size_t kBlock = 4096;
    std::vector<double> xy;  // two pairs a record, x then y
    xy.reserve(kBlock * 4);
    char line[256];
    char text[4 * ketrova::kNumberTextMax + 8];
    bool more = true;
    while (more) {
        xy.clear();
        while (xy.size() < kBlock * 4) {
            if (std::fgets(line, sizeof line, in) == nullptr) {
                more = false;
                break;
            }
            const char* at = line;
            const char* end = line + std::strlen(line);
            for (int i = 0; i < 4; ++i) {
                while (at < end && *at == ' ') {
                    ++at;
                }
                double value = 0;
                at = std::from_chars(at, end, value).ptr;
                xy.push_back(std::nearbyint(value));
            }
        }
        std::size_t pairs = xy.size() / 2;
        if (pairs == 0) {
            break;
        }
        constexpr std::size_t kStride = 2 * sizeof(double);
        proj_trans_generic(operation, PJ_FWD, xy.data(), kStride, pairs, xy.data() + 1, kStride,
                           pairs, nullptr, 0, 0, nullptr, 0, 0);
        for (std::size_t i = 0; i < xy.size(); i += 4) {
            char* end = text;
            for (int k = 0; k < 4; ++k) {
                end = ketrova::WritePlainNumber(end, xy[i + static_cast<std::size_t>(k)]);
                *end++ = k < 3 ? ' ' : '\r';
            }
            *end++ = '\n';
            std::fwrite(text, 1, static_cast<std::size_t>(end - text), out);
        }
    }
    std::fclose(in);
    if (std::fclose(out) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    proj_destroy(operation);
    proj_destroy(raw);
    proj_context_destroy(context);
    std::printf("%.3f\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
