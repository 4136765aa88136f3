#include "formats/met_footprint.hpp"

#include "formats/metadata_text.hpp"

namespace ketrova {

namespace {

std::string Without(std::string_view text, char dropped) {
    std::string kept;
    for (char c : text) {
        if (c != dropped) {
            kept.push_back(c);
        }
    }
    return kept;
}

// The old string functions: a text shorter than the range gives what it
// has.
std::string_view Left(std::string_view text, std::size_t count) {
    return text.substr(0, count);
}
std::string_view Right(std::string_view text, std::size_t count) {
    return text.size() <= count ? text : text.substr(text.size() - count);
}

std::string DayMonthYear(std::string_view dateText) {
    std::string ymd = Without(dateText, '-');
    std::string dmy;
    dmy.append(Right(ymd, 2)).append(MidText(ymd, 5, 2)).append(Left(ymd, 4));
    constexpr std::array<std::string_view, 3> kShortYears = {"1999", "2000", "2001"};
    for (std::string_view year : kShortYears) {
        if (dmy.size() >= 4 && Right(dmy, 4) == year) {
            dmy.replace(dmy.size() - 4, 4, year.substr(2));
            break;
        }
    }
    return dmy;
}

}  // namespace

std::string MetLabel(std::string_view dateText, std::string_view timeText) {
    return DayMonthYear(dateText) + "_" + Without(timeText, ':');
}

void ApplyL1bAdjustment(MetFootprint& footprint) {
    auto& lat = footprint.latitude;
    auto& lon = footprint.longitude;
    const double north = lon[1] - lon[0];
    // The southern edge moves points 3 and 4, as each latitude shift uses
    // the extent of its own edge.
    const double south = lon[2] - lon[3];
    const double west = lat[0] - lat[3];
    const double east = lat[1] - lat[2];
    lon[0] = lon[0] + north * 9.1255 / 100;
    lat[0] = lat[0] - west * 2.2458 / 100;
    lon[1] = lon[1] - north * 6.4931 / 100;
    lat[1] = lat[1] + east * 3.232 / 100;
    lon[2] = lon[2] - south * 8.976 / 100;
    lat[2] = lat[2] + east * 3.1603 / 100;
    lon[3] = lon[3] + south * 6.6607 / 100;
    lat[3] = lat[3] - west * 2.2804 / 100;
}

}  // namespace ketrova
