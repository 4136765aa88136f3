#include "app/crs_listing.hpp"

#include <string>

#include "reproject/crs_search.hpp"
#include "reproject/presets.hpp"

namespace ketrova {

namespace {

constexpr std::size_t kNameColumn = 14;

void AddLine(std::string& out, std::string_view name, std::string_view what) {
    out += name;
    out.append(name.size() < kNameColumn ? kNameColumn - name.size() : 1, ' ');
    out += what;
    out += '\n';
}

}  // namespace

std::string CrsListing(std::string_view text) {
    std::string out;
    for (std::string_view zone : kInputSystems) {
        std::string what =
            "preset: Gauss-Krueger zone " + std::string(zone.substr(8)) +
            " on the Krassowsky ellipsoid (Pulkovo 1942), no datum shift (geocalc.dat)";
        if (NameHolds(zone, text) || NameHolds(what, text)) {
            AddLine(out, zone, what);
        }
    }
    for (const OutputSystemPreset& preset : kOutputSystems) {
        std::string what = "preset: " + std::string(preset.systemName) +
                           ", Albers equal-area on the Krassowsky ellipsoid (geocalc.dat)";
        if (NameHolds(preset.entry, text) || NameHolds(what, text)) {
            AddLine(out, preset.entry, what);
        }
    }
    if (!text.empty()) {
        for (const FoundCrs& system : SearchCrs(text)) {
            AddLine(out, system.code, system.name);
        }
    }
    return out;
}

}  // namespace ketrova
