#include "convert/met_frame.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>

namespace ketrova {

namespace {

// The tiled products of the MODIS land archives, Terra (MOD), Aqua (MYD)
// and both (MCD), on the 10-degree sinusoidal tiles, by the size of their
// cells: as collections 6 and 6.1 make them, and as collection 5 made the
// names it alone used (MOD15A2 and MOD17A2 at 1 km, where their successors
// MOD15A2H and MOD17A2H are 500 m; MCD43B* at 1 km).
constexpr auto kTiles250m = std::to_array<std::string_view>(
    {"MOD09GQ", "MYD09GQ", "MOD09Q1", "MYD09Q1", "MOD13Q1", "MYD13Q1", "MOD44B", "MOD44W"});
constexpr auto kTiles500m = std::to_array<std::string_view>({
    "MOD09GA",    "MYD09GA",    "MOD09A1",  "MYD09A1",    "MOD10A1",    "MYD10A1",   "MOD10A1F",
    "MYD10A1F",   "MOD10A2",    "MYD10A2",  "MOD13A1",    "MYD13A1",    "MOD15A2H",  "MYD15A2H",
    "MCD15A2H",   "MCD15A3H",   "MOD16A2",  "MYD16A2",    "MOD16A2GF",  "MYD16A2GF", "MOD16A3GF",
    "MYD16A3GF",  "MOD17A2H",   "MYD17A2H", "MOD17A2HGF", "MYD17A2HGF", "MOD17A3H",  "MYD17A3H",
    "MOD17A3HGF", "MYD17A3HGF", "MCD12Q1",  "MCD12Q2",    "MCD43A1",    "MCD43A2",   "MCD43A3",
    "MCD43A4",    "MCD45A1",    "MCD64A1",
});
constexpr auto kTiles1km = std::to_array<std::string_view>({
    "MOD11A1", "MYD11A1", "MOD11A2",  "MYD11A2",  "MOD13A2",  "MYD13A2",  "MOD13A3", "MYD13A3",
    "MOD14A1", "MYD14A1", "MOD14A2",  "MYD14A2",  "MOD15A2",  "MYD15A2",  "MCD15A2", "MCD15A3",
    "MOD17A2", "MOD17A3", "MOD21A1D", "MYD21A1D", "MOD21A1N", "MYD21A1N", "MOD21A2", "MYD21A2",
    "MCD19A2", "MCD19A3", "MCD43B1",  "MCD43B2",  "MCD43B3",  "MCD43B4",
});

struct TileSize {
    std::span<const std::string_view> products;
    std::int64_t cells;  // per side of the tile
};

constexpr std::array<TileSize, 3> kTileSizes = {{
    {kTiles250m, 4800},
    {kTiles500m, 2400},
    {kTiles1km, 1200},
}};

bool Holds(std::span<const std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The climate-modelling grids: each granule one image of 0.05-degree cells
// over the whole Earth, 7200 by 3600, not a tile.
constexpr auto kGlobalGrids = std::to_array<std::string_view>({
    "MOD09CMG", "MYD09CMG", "MOD09CMA", "MYD09CMA", "MOD10C1", "MYD10C1", "MOD10C2", "MYD10C2",
    "MOD10CM",  "MYD10CM",  "MOD11C1",  "MYD11C1",  "MOD11C2", "MYD11C2", "MOD11C3", "MYD11C3",
    "MOD13C1",  "MYD13C1",  "MOD13C2",  "MYD13C2",  "MOD21C1", "MYD21C1", "MOD21C2", "MYD21C2",
    "MOD21C3",  "MYD21C3",  "MCD12C1",  "MCD43C1",  "MCD43C2", "MCD43C3", "MCD43C4",
});

// Levels 1 and 2 follow the orbit: the raw and calibrated scans and their
// geolocation (MOD01, MOD02*, MOD03), and the products made scan by scan,
// named with no suffix (MOD14) or with _L2 (MOD04_3K the 3 km aerosols).
bool IsSwath(std::string_view shortName) {
    std::string_view prefix = shortName.substr(0, 3);
    if ((prefix != "MOD" && prefix != "MYD") || shortName.size() < 5) {
        return false;
    }
    std::string_view number = shortName.substr(3, 2);
    std::string_view suffix = shortName.substr(5);
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    return number == "01" || number == "02" || number == "03" || suffix.empty() ||
           suffix == "_L2" || suffix == "_3K";
}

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
    for (const TileSize& size : kTileSizes) {
        if (Holds(size.products, shortName)) {
            return MetFrame{size.cells, size.cells};
        }
    }
    return std::nullopt;
}

std::string NoModisFrameText(std::string_view shortName) {
    const std::string name(shortName);
    if (Holds(kGlobalGrids, shortName)) {
        return name +
               " is a global climate-modelling grid, 7200 x 3600 cells of 0.05 degrees over the "
               "whole Earth, not a 10-degree tile: its corners stand for no tile's frame; give "
               "the columns and rows they stand for with --frame COLUMNSxROWS";
    }
    if (IsSwath(shortName)) {
        return name +
               " is a swath: it follows the satellite's orbit, so it has no fixed frame; give "
               "the columns and rows of its image with --frame COLUMNSxROWS (as --frame "
               "1354x2030, five minutes of 1 km scans)";
    }
    return "the frame of the MODIS product " + name +
           " is not known: it is none of the 10-degree tiles of 250 m, 500 m or 1 km cells "
           "known here; give its columns and rows with --frame COLUMNSxROWS (as --frame "
           "2400x2400, a 500 m tile)";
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
