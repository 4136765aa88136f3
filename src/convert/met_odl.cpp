#include "convert/met_odl.hpp"

#include <cmath>
#include <optional>

#include "core/conversion_error.hpp"
#include "formats/odl.hpp"
#include "text/numbers.hpp"
#include "text/text_reader.hpp"

namespace ketrova {

namespace {

struct Found {
    std::optional<std::array<double, 4>> latitude;
    std::optional<std::array<double, 4>> longitude;
    std::int64_t cloudCover = 0;
    std::optional<std::string> singleDate, singleTime, rangeDate, rangeTime;
};

class OdlFootprintReader {
  public:
    OdlFootprintReader(const std::string& path, MetDetail detail) : path_(path), detail_(detail) {}

    void Visit(const OdlAttribute& attribute) {
        if (attribute.blocks.empty() || !OdlNameIs(attribute.name, "VALUE")) {
            return;
        }
        const std::string& object = attribute.blocks.back();
        // Only the first ring is read, so a later one cannot fail the run.
        if (OdlNameIs(object, "GRINGPOINTLATITUDE")) {
            if (!found_.latitude) {
                found_.latitude = Corners(attribute, "GRINGPOINTLATITUDE");
            }
        } else if (OdlNameIs(object, "GRINGPOINTLONGITUDE")) {
            if (!found_.longitude) {
                found_.longitude = Corners(attribute, "GRINGPOINTLONGITUDE");
            }
        } else if (detail_ == MetDetail::Everything) {
            VisitLabelParts(attribute, object);
        }
    }

    const Found& Result() const { return found_; }

  private:
    template <class T>
    static void KeepFirst(std::optional<T>& slot, T value) {
        if (!slot) {
            slot = std::move(value);
        }
    }

    void VisitLabelParts(const OdlAttribute& attribute, const std::string& object) {
        std::string text(OdlUnquoted(attribute.value));
        if (OdlNameIs(object, "QAPERCENTCLOUDCOVER")) {
            if (found_.cloudCover == 0) {
                found_.cloudCover = CloudCover(attribute);
            }
        } else if (OdlNameIs(object, "CALENDARDATE") && InSingleDateTime(attribute)) {
            KeepFirst(found_.singleDate, text);
        } else if (OdlNameIs(object, "TIMEOFDAY") && InSingleDateTime(attribute)) {
            KeepFirst(found_.singleTime, text);
        } else if (OdlNameIs(object, "RANGEBEGINNINGDATE")) {
            KeepFirst(found_.rangeDate, text);
        } else if (OdlNameIs(object, "RANGEBEGINNINGTIME")) {
            KeepFirst(found_.rangeTime, text);
        }
    }

    static bool InSingleDateTime(const OdlAttribute& attribute) {
        for (const std::string& block : attribute.blocks) {
            if (OdlNameIs(block, "SINGLEDATETIME")) {
                return true;
            }
        }
        return false;
    }

    double Number(const OdlAttribute& attribute, std::string_view item) const {
        if (!IsDecimalNumber(item) || !std::isfinite(LeadingNumber(item))) {
            throw ConversionError(path_, attribute.line, "not a number: " + QuoteForMessage(item));
        }
        return LeadingNumber(item);
    }

    // A G-ring holds four points or more; the outline and the control
    // points have room for the first four.
    std::array<double, 4> Corners(const OdlAttribute& attribute, std::string_view object) const {
        std::vector<std::string> items = OdlItems(attribute.value);
        if (items.size() < 4) {
            throw ConversionError(path_, attribute.line,
                                  std::string(object) + " holds " + std::to_string(items.size()) +
                                      " values, 4 are needed");
        }
        std::array<double, 4> corners{};
        for (std::size_t i = 0; i < corners.size(); ++i) {
            corners[i] = Number(attribute, items[i]);
        }
        return corners;
    }

    std::int64_t CloudCover(const OdlAttribute& attribute) const {
        std::vector<std::string> items = OdlItems(attribute.value);
        double rounded = RoundHalfEven(Number(attribute, items.front()));
        if (rounded < kCloudCoverMin || rounded > kCloudCoverMax) {
            throw ConversionError(path_, attribute.line,
                                  "cloud cover out of range: " + QuoteForMessage(items.front()));
        }
        return static_cast<std::int64_t>(rounded);
    }

    const std::string& path_;
    MetDetail detail_;
    Found found_;
};

// A single date and time says when the scene was taken; the beginning of
// the range stands in for what it lacks.
void KeepText(const std::optional<std::string>& preferred,
              const std::optional<std::string>& otherwise, std::size_t length, std::string& text) {
    const std::optional<std::string>& found = preferred ? preferred : otherwise;
    if (found) {
        text = found->substr(0, length);
    }
}

}  // namespace

bool ReadOdlFootprint(const std::string& path, MetDetail detail, MetFootprint& footprint) {
    OdlFootprintReader reader(path, detail);
    ReadOdl(path, [&reader](const OdlAttribute& attribute) { reader.Visit(attribute); });
    const Found& found = reader.Result();
    if (!found.latitude && !found.longitude) {
        return false;
    }
    footprint.latitude = found.latitude.value_or(std::array<double, 4>{});
    footprint.longitude = found.longitude.value_or(std::array<double, 4>{});
    if (found.cloudCover != 0) {
        footprint.cloudCover = found.cloudCover;
    }
    KeepText(found.singleDate, found.rangeDate, 10, footprint.dateText);
    KeepText(found.singleTime, found.rangeTime, 8, footprint.timeText);
    return true;
}

}  // namespace ketrova
