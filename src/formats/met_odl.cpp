#include "formats/met_odl.hpp"

#include <cmath>

#include "core/conversion_error.hpp"
#include "formats/odl.hpp"
#include "text/numbers.hpp"
#include "text/text_reader.hpp"

namespace ketrova {

namespace {

struct Found {
    std::optional<std::string> singleDate, singleTime, rangeDate, rangeTime;
};

class OdlGranuleReader {
  public:
    OdlGranuleReader(const std::string& path, MetDetail detail, OdlGranule& granule)
        : path_(path), detail_(detail), granule_(granule) {}

    void Visit(const OdlAttribute& attribute) {
        // A SHORTNAME may also stand as a plain attribute.
        if (OdlNameIs(attribute.name, "SHORTNAME") && granule_.footprint.shortName.empty()) {
            granule_.footprint.shortName = OdlUnquoted(attribute.value);
        }
        if (attribute.blocks.empty() || !OdlNameIs(attribute.name, "VALUE")) {
            return;
        }
        const std::string& object = attribute.blocks.back();
        if (OdlNameIs(object, "SHORTNAME")) {
            if (granule_.footprint.shortName.empty()) {
                granule_.footprint.shortName = OdlUnquoted(attribute.value);
            }
        } else if (OdlNameIs(object, "GRINGPOINTLATITUDE")) {
            KeepRing(attribute, "GRINGPOINTLATITUDE", granule_.latitudeRings,
                     granule_.footprint.latitude, granule_.hasLatitudes);
        } else if (OdlNameIs(object, "GRINGPOINTLONGITUDE")) {
            KeepRing(attribute, "GRINGPOINTLONGITUDE", granule_.longitudeRings,
                     granule_.footprint.longitude, granule_.hasLongitudes);
        } else if (OdlNameIs(object, "QAPERCENTCLOUDCOVER")) {
            if (detail_ == MetDetail::Everything && granule_.footprint.cloudCover == 0) {
                Guarded([&] { granule_.footprint.cloudCover = CloudCover(attribute); });
            }
        } else if (detail_ == MetDetail::Everything) {
            VisitDateAndTime(attribute, object);
        }
    }

    void Finish() {
        KeepText(found_.singleDate, found_.rangeDate, 10, granule_.footprint.dateText);
        KeepText(found_.singleTime, found_.rangeTime, 8, granule_.footprint.timeText);
    }

  private:
    template <class Step>
    void Guarded(Step step) {
        try {
            step();
        } catch (const ConversionError& error) {
            if (!granule_.fault) {
                granule_.fault = error;
            }
        }
    }

    void KeepRing(const OdlAttribute& attribute, std::string_view object,
                  std::vector<std::array<double, 4>>& rings, std::array<double, 4>& first,
                  bool& has) {
        // A later ring serves only to recognise what an exact scan read, so
        // one that is not four numbers cannot fail the run.
        if (has) {
            try {
                rings.push_back(Corners(attribute, object));
            } catch (const ConversionError&) {
            }
            return;
        }
        Guarded([&] {
            first = Corners(attribute, object);
            rings.push_back(first);
            has = true;
        });
    }

    template <class T>
    static void KeepFirst(std::optional<T>& slot, T value) {
        if (!slot) {
            slot = std::move(value);
        }
    }

    void VisitDateAndTime(const OdlAttribute& attribute, const std::string& object) {
        std::string text(OdlUnquoted(attribute.value));
        if (OdlNameIs(object, "CALENDARDATE") && InSingleDateTime(attribute)) {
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

    // A single date and time says when the scene was taken; the beginning
    // of the range stands in for what it lacks.
    static void KeepText(const std::optional<std::string>& preferred,
                         const std::optional<std::string>& otherwise, std::size_t length,
                         std::string& text) {
        const std::optional<std::string>& found = preferred ? preferred : otherwise;
        if (found) {
            text = found->substr(0, length);
        }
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
    OdlGranule& granule_;
    Found found_;
};

}  // namespace

OdlGranule ReadOdlGranule(const std::string& path, MetDetail detail) {
    TextReader source(path);
    return ReadOdlGranule(source, detail);
}

OdlGranule ReadOdlGranule(TextReader& source, MetDetail detail) {
    OdlGranule granule;
    OdlGranuleReader reader(source.Path(), detail, granule);
    source.Rewind();
    try {
        ReadOdl(source, [&reader](const OdlAttribute& attribute) { reader.Visit(attribute); });
    } catch (const ReadFailure&) {
        throw;  // a file that could not be read is no reading at all
    } catch (const ConversionError& error) {
        if (error.Line() == 0) {
            throw;
        }
        granule.fault = error;
    }
    reader.Finish();
    return granule;
}

MetFootprint OdlFootprintOrFail(const std::string& path, const OdlGranule& granule) {
    if (granule.fault) {
        throw *granule.fault;
    }
    if (!granule.hasLatitudes || !granule.hasLongitudes) {
        throw ConversionError(
            path, 0,
            granule.hasLatitudes    ? "no G-ring longitudes (GRingPointLongitude) in the metafile"
            : granule.hasLongitudes ? "no G-ring latitudes (GRingPointLatitude) in the metafile"
                                    : "no G-ring (GRingPointLatitude, GRingPointLongitude) in the "
                                      "metafile");
    }
    return granule.footprint;
}

}  // namespace ketrova
