#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ketrova {

// The image a metafile's corners are tied to, in cells.
struct MetFrame {
    std::int64_t columns = 0;
    std::int64_t rows = 0;
};

// An ASTER scene, and every metafile that names no MODIS product.
inline constexpr MetFrame kAsterFrame{4100, 4200};

// A product whose short name begins with MOD, MYD or MCD.
bool IsModisProduct(std::string_view shortName);

// The frame of a MODIS tile product by its short name, when known.
std::optional<MetFrame> ModisTileFrame(std::string_view shortName);

// Why a MODIS product that ModisTileFrame does not know has no frame: a
// global grid, a swath, or a product not known here; each names --frame.
std::string NoModisFrameText(std::string_view shortName);

// "COLUMNSxROWS" as the --frame option takes it ("100x50"), each 2 or more;
// nullopt for any other text.
std::optional<MetFrame> ParseFrameText(std::string_view text);

// The refusal of a frame text that ParseFrameText does not take.
std::string WrongFrameText(std::string_view text);

}  // namespace ketrova
