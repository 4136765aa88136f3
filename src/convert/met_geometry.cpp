#include "convert/met_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ketrova {

namespace {

// The difference brought into [-180, 180).
double Wrapped(double difference) {
    return difference - 360 * std::floor((difference + 180) / 360);
}

}  // namespace

std::array<std::size_t, 4> CornersByGeometry(const MetFootprint& footprint) {
    const auto& lon = footprint.longitude;
    const auto& lat = footprint.latitude;
    double centre = 0;
    for (double value : lon) {
        centre += lon[0] + Wrapped(value - lon[0]);
    }
    centre /= 4;
    std::array<double, 4> unwrapped{};
    for (std::size_t i = 0; i < 4; ++i) {
        unwrapped[i] = centre + Wrapped(lon[i] - centre);
    }
    std::array<std::size_t, 4> order{};
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return unwrapped[a] < unwrapped[b]; });
    auto northFirst = [&](std::size_t& north, std::size_t& south) {
        if (lat[south] > lat[north]) {
            std::swap(north, south);
        }
    };
    std::size_t nw = order[0], sw = order[1], ne = order[2], se = order[3];
    northFirst(nw, sw);
    northFirst(ne, se);
    return {nw, ne, se, sw};
}

std::array<double, 4> ContinuousLongitudes(const std::array<double, 4>& longitude) {
    std::array<double, 4> drawn = longitude;
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        double step = drawn[i] - drawn[i - 1];
        if (std::abs(step) > 180) {
            drawn[i] -= 360 * std::round(step / 360);
        }
    }
    return drawn;
}

}  // namespace ketrova
