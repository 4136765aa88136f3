#include "formats/registration.hpp"

#include <algorithm>

namespace ketrova {

std::vector<ControlPoint> Registration::EnabledPoints() const {
    std::vector<ControlPoint> enabled;
    enabled.reserve(points.size());
    std::copy_if(points.begin(), points.end(), std::back_inserter(enabled),
                 [](const ControlPoint& point) { return point.enabled; });
    return enabled;
}

std::size_t Registration::DisabledCount() const {
    return static_cast<std::size_t>(std::count_if(
        points.begin(), points.end(), [](const ControlPoint& point) { return !point.enabled; }));
}

}  // namespace ketrova
