#include "convert/antimeridian.hpp"

#include <algorithm>
#include <cmath>

namespace ketrova {

namespace {

// Each longitude moved by whole turns to lie within 180 degrees of the one
// before it.
// In one step, not turn by turn: a huge longitude would take for ever.
void MakeContinuous(std::vector<FeatureVertex>& ring) {
    for (std::size_t i = 1; i < ring.size(); ++i) {
        ring[i].x -= 360 * std::round((ring[i].x - ring[i - 1].x) / 360);
    }
}

// The part of the ring on one side of the meridian x = m (Sutherland and
// Hodgman): `west` keeps x <= m, else x >= m.
std::vector<FeatureVertex> Clip(const std::vector<FeatureVertex>& ring, double m, bool west) {
    auto inside = [&](const FeatureVertex& v) { return west ? v.x <= m : v.x >= m; };
    std::vector<FeatureVertex> part;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const FeatureVertex& a = ring[i];
        const FeatureVertex& b = ring[(i + 1) % ring.size()];
        if (inside(a)) {
            part.push_back(a);
        }
        if (inside(a) != inside(b) && a.x != m && b.x != m) {
            double t = (m - a.x) / (b.x - a.x);
            part.push_back({m, a.y + t * (b.y - a.y)});
        }
    }
    return part;
}

double SignedArea(const std::vector<FeatureVertex>& ring) {
    double area = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const FeatureVertex& a = ring[i];
        const FeatureVertex& b = ring[(i + 1) % ring.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

void Shift(std::vector<FeatureVertex>& part, double by) {
    for (FeatureVertex& v : part) {
        v.x += by;
    }
}

}  // namespace

std::vector<std::vector<FeatureVertex>> SplitAtAntimeridian(std::vector<FeatureVertex> ring) {
    MakeContinuous(ring);
    if (SignedArea(ring) < 0) {
        std::reverse(ring.begin(), ring.end());
    }
    auto [low, high] = std::minmax_element(
        ring.begin(), ring.end(),
        [](const FeatureVertex& a, const FeatureVertex& b) { return a.x < b.x; });
    // The turn that brings the ring's middle within -180..180.
    double middle = (low->x + high->x) / 2;
    double turn = -360 * std::round(middle / 360);
    Shift(ring, turn);
    double west = low->x;
    double east = high->x;
    if (west >= -180 && east <= 180) {
        return {ring};
    }
    double meridian = east > 180 ? 180 : -180;
    std::vector<FeatureVertex> westPart = Clip(ring, meridian, true);
    std::vector<FeatureVertex> eastPart = Clip(ring, meridian, false);
    // The part beyond the meridian goes round to the other side.
    Shift(meridian > 0 ? eastPart : westPart, meridian > 0 ? -360 : 360);
    std::vector<std::vector<FeatureVertex>> parts;
    for (std::vector<FeatureVertex>* part : {&westPart, &eastPart}) {
        if (part->size() >= 3) {
            parts.push_back(std::move(*part));
        }
    }
    return parts;
}

}  // namespace ketrova
