#include "formats/met_xml.hpp"

#include <cmath>
#include <functional>

#include "core/conversion_error.hpp"
#include "formats/xml_document.hpp"
#include "text/numbers.hpp"
#include "text/text_case.hpp"
#include "text/text_reader.hpp"

namespace ketrova {

namespace {

constexpr std::string_view kGranuleRoot = "GranuleMetaDataFile";

void RequireGranuleRoot(const XmlElement& root, const std::string& path) {
    if (root.name != kGranuleRoot) {
        throw ConversionError(path, root.line,
                              "not ECS granule metadata: the root element is <" + root.name +
                                  ">, not <" + std::string(kGranuleRoot) + ">");
    }
}

std::string ShortNameOf(const XmlElement& root) {
    for (const XmlElement* collection : root.Descendants("CollectionMetaData")) {
        if (const XmlElement* name = collection->Child("ShortName")) {
            return name->text;
        }
    }
    return {};
}

double NumberIn(const XmlElement& element, const std::string& path) {
    if (!IsDecimalNumber(element.text) || !std::isfinite(LeadingNumber(element.text))) {
        throw ConversionError(
            path, element.line,
            "not a number in <" + element.name + ">: " + QuoteForMessage(element.text));
    }
    return LeadingNumber(element.text);
}

const XmlElement& ChildOrFail(const XmlElement& parent, std::string_view name,
                              const std::string& path) {
    const XmlElement* child = parent.Child(name);
    if (child == nullptr) {
        throw ConversionError(path, parent.line,
                              "<" + parent.name + "> has no <" + std::string(name) + ">");
    }
    return *child;
}

void ReadBoundary(const XmlElement& root, const std::string& path, MetFootprint& footprint) {
    const XmlElement* boundary = nullptr;
    for (const XmlElement* polygon : root.Descendants("GPolygon")) {
        if ((boundary = polygon->Child("Boundary")) != nullptr) {
            break;
        }
    }
    if (boundary == nullptr) {
        throw ConversionError(path, 0, "no G-ring (GPolygon/Boundary/Point) in the metadata");
    }
    std::vector<const XmlElement*> points;
    for (const XmlElement& child : boundary->children) {
        if (child.name == "Point") {
            points.push_back(&child);
        }
    }
    if (points.size() < 4) {
        throw ConversionError(
            path, boundary->line,
            "the G-ring boundary holds " + std::to_string(points.size()) + " points, 4 are needed");
    }
    for (std::size_t i = 0; i < 4; ++i) {
        footprint.longitude[i] = NumberIn(ChildOrFail(*points[i], "PointLongitude", path), path);
        footprint.latitude[i] = NumberIn(ChildOrFail(*points[i], "PointLatitude", path), path);
    }
}

// A cloud cover of 0 means none found yet, as in the ODL reading.
std::int64_t CloudCoverIn(const XmlElement& element, const std::string& path) {
    double rounded = RoundHalfEven(NumberIn(element, path));
    if (rounded < kCloudCoverMin || rounded > kCloudCoverMax) {
        throw ConversionError(path, element.line,
                              "cloud cover out of range: " + QuoteForMessage(element.text));
    }
    return static_cast<std::int64_t>(rounded);
}

void ReadCloudCover(const XmlElement& root, const std::string& path, MetFootprint& footprint) {
    std::function<bool(const XmlElement&)> visit = [&](const XmlElement& element) {
        const XmlElement* value = nullptr;
        if (element.name == "QAPercentCloudCover") {
            value = &element;
        } else if (element.name == "PSA") {
            const XmlElement* name = element.Child("PSAName");
            if (name != nullptr && name->text == "SceneCloudCoverage") {
                value = element.Child("PSAValue");
            }
        }
        if (value != nullptr && (footprint.cloudCover = CloudCoverIn(*value, path)) != 0) {
            return true;
        }
        for (const XmlElement& child : element.children) {
            if (visit(child)) {
                return true;
            }
        }
        return false;
    };
    visit(root);
}

std::string TextOf(const XmlElement* parent, std::string_view name, std::size_t length) {
    const XmlElement* child = parent != nullptr ? parent->Child(name) : nullptr;
    return child != nullptr ? child->text.substr(0, length) : std::string();
}

const XmlElement* FirstDescendant(const XmlElement& root, std::string_view name) {
    std::vector<const XmlElement*> found = root.Descendants(name);
    return found.empty() ? nullptr : found.front();
}

void ReadDateAndTime(const XmlElement& root, MetFootprint& footprint) {
    const XmlElement* single = FirstDescendant(root, "SingleDateTime");
    const XmlElement* range = FirstDescendant(root, "RangeDateTime");
    footprint.dateText = TextOf(single, "CalendarDate", 10);
    if (single == nullptr || single->Child("CalendarDate") == nullptr) {
        footprint.dateText = TextOf(range, "RangeBeginningDate", 10);
    }
    footprint.timeText = TextOf(single, "TimeofDay", 8);
    if (single == nullptr || single->Child("TimeofDay") == nullptr) {
        footprint.timeText = TextOf(range, "RangeBeginningTime", 8);
    }
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           EqualsIgnoringCase(text.substr(text.size() - end.size()), end);
}

}  // namespace

MetFootprint ReadXmlGranule(const std::string& path) {
    XmlElement root = ReadXmlDocument(path);
    RequireGranuleRoot(root, path);
    MetFootprint footprint;
    footprint.shortName = ShortNameOf(root);
    ReadBoundary(root, path, footprint);
    ReadCloudCover(root, path, footprint);
    ReadDateAndTime(root, footprint);
    return footprint;
}

std::string XmlGranuleShortName(const std::string& path) {
    try {
        return ShortNameOf(ReadXmlDocument(path));
    } catch (const ConversionError&) {
        return {};
    }
}

bool IsGranuleMetadataXml(const std::string& path) {
    if (EndsWithIgnoringCase(path, ".hdf.xml")) {
        return true;
    }
    try {
        return ReadXmlDocument(path).name == kGranuleRoot;
    } catch (const ConversionError&) {
        return true;
    }
}

}  // namespace ketrova
