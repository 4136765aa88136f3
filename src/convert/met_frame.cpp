#include "convert/met_frame.hpp"

#include <array>
#include <charconv>

namespace ketrova {

namespace {

struct TileProduct {
    std::string_view shortName;
    std::int64_t cells;  // per side of the 10-degree sinusoidal tile
};

// The gridded products of the MODIS land archives, Terra, Aqua and both.
constexpr std::array<TileProduct, 50> kTileProducts = {{
    // 250 m
    {"MOD09GQ", 4800},
    {"MYD09GQ", 4800},
    {"MOD09Q1", 4800},
    {"MYD09Q1", 4800},
    {"MOD13Q1", 4800},
    {"MYD13Q1", 4800},
    {"MOD44B", 4800},
    {"MOD44W", 4800},
    // 500 m
    {"MOD09GA", 2400},
    {"MYD09GA", 2400},
    {"MOD09A1", 2400},
    {"MYD09A1", 2400},
    {"MOD10A1", 2400},
    {"MYD10A1", 2400},
    {"MOD10A2", 2400},
    {"MYD10A2", 2400},
    {"MOD13A1", 2400},
    {"MYD13A1", 2400},
    {"MOD15A2H", 2400},
    {"MYD15A2H", 2400},
    {"MCD15A2H", 2400},
    {"MCD15A3H", 2400},
    {"MOD17A2H", 2400},
    {"MYD17A2H", 2400},
    {"MOD16A2", 2400},
    {"MYD16A2", 2400},
    {"MCD12Q1", 2400},
    {"MCD43A1", 2400},
    {"MCD43A2", 2400},
    {"MCD43A3", 2400},
    {"MCD43A4", 2400},
    {"MCD64A1", 2400},
    // 1 km
    {"MOD11A1", 1200},
    {"MYD11A1", 1200},
    {"MOD11A2", 1200},
    {"MYD11A2", 1200},
    {"MOD14A1", 1200},
    {"MYD14A1", 1200},
    {"MOD14A2", 1200},
    {"MYD14A2", 1200},
    {"MOD13A2", 1200},
    {"MYD13A2", 1200},
    {"MOD13A3", 1200},
    {"MYD13A3", 1200},
    {"MOD15A2", 1200},
    {"MYD15A2", 1200},
    {"MCD15A2", 1200},
    {"MCD15A3", 1200},
    {"MOD17A2", 1200},
    {"MCD19A2", 1200},
}};

// A frame wider than this could not be written as exact whole numbers.
constexpr std::int64_t kLargestSide = 1'000'000'000;

std::optional<std::int64_t> Side(std::string_view digits) {
    std::int64_t value = 0;
    const char* end = digits.data() + digits.size();
    auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc() || stop != end || value < 2 ||
        value > kLargestSide) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

bool IsModisProduct(std::string_view shortName) {
    std::string_view prefix = shortName.substr(0, 3);
    return prefix == "MOD" || prefix == "MYD" || prefix == "MCD";
}

std::optional<MetFrame> ModisTileFrame(std::string_view shortName) {
    for (const TileProduct& product : kTileProducts) {
        if (product.shortName == shortName) {
            return MetFrame{product.cells, product.cells};
        }
    }
    return std::nullopt;
}

std::optional<MetFrame> ParseFrameText(std::string_view text) {
    std::size_t by = text.find_first_of("xX");
    if (by == std::string_view::npos) {
        return std::nullopt;
    }
    std::optional<std::int64_t> columns = Side(text.substr(0, by));
    std::optional<std::int64_t> rows = Side(text.substr(by + 1));
    if (!columns || !rows) {
        return std::nullopt;
    }
    return MetFrame{*columns, *rows};
}

std::string WrongFrameText(std::string_view text) {
    return "Wrong frame '" + std::string(text) +
           "': --frame takes COLUMNSxROWS, two whole numbers of 2 or more, as 100x50";
}

}  // namespace ketrova
