#include "reproject/geocalc.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

#include "reproject/geocalc_connection.hpp"

// The GeoCalc conversions between two systems of one connection, and the
// test whether two systems are one.
namespace ketrova {

namespace {

using geocalc::Connection;
using geocalc::Kind;
using geocalc::Objects;
using geocalc::ProjReason;
using geocalc::Transformation;
using ObjectPtr = ProjObjectPtr;
using Slot = geocalc::ObjectSlot;

Transformation MakeTransformation(Connection& connection, std::size_t source, std::size_t target) {
    PJ_CONTEXT* context = connection.context.get();
    Transformation made;
    ObjectPtr operation(Proj()->create_crs_to_crs_from_pj(context, connection.systems[source].get(),
                                                          connection.systems[target].get(), nullptr,
                                                          nullptr));
    if (operation != nullptr) {
        // X is the easting on both sides, whatever axis order a definition
        // declares.
        made.operation.reset(Proj()->normalize_for_visualization(context, operation.get()));
    }
    if (made.operation == nullptr) {
        made.failure = "no transformation between the two systems: " +
                       ProjReason(connection, Proj()->context_errno(context));
    }
    return made;
}

Transformation& TransformationFor(Connection& connection, std::size_t source, std::size_t target) {
    std::uint64_t key = static_cast<std::uint64_t>(source) << 32 | target;
    if (key != connection.lastKey) {
        auto found = connection.transformations.find(key);
        if (found == connection.transformations.end()) {
            found = connection.transformations
                        .emplace(key, MakeTransformation(connection, source, target))
                        .first;
        }
        connection.lastKey = key;
        connection.lastTransformation = &found->second;
    }
    return *connection.lastTransformation;
}

double UnitMetres(const Connection& connection, const Slot& system) {
    return system.unit == Slot::kNoUnit ? 1.0 : connection.database.units[system.unit].metres;
}

// What a conversion from one system into another needs; `operation` null
// when there is none, the connection's last error then saying why where
// it has one.
struct ConversionEnds {
    Connection* connection = nullptr;
    PJ* operation = nullptr;
    double fromMetres = 1;
    double toMetres = 1;
};

ConversionEnds EndsOf(GeoCalcHandle source, GeoCalcHandle target) {
    ConversionEnds ends;
    Slot* from = Objects().Find(source, Kind::System);
    Slot* to = Objects().Find(target, Kind::System);
    ends.connection = from != nullptr ? Objects().Owner(*from) : nullptr;
    if (to == nullptr || ends.connection == nullptr) {
        return ends;
    }
    if (to->owner != from->owner) {
        ends.connection->lastError = "the two systems belong to different connections";
        return ends;
    }
    Transformation& transformation = TransformationFor(*ends.connection, from->index, to->index);
    if (transformation.operation == nullptr) {
        ends.connection->lastError = transformation.failure;
        return ends;
    }
    ends.operation = transformation.operation.get();
    ends.fromMetres = UnitMetres(*ends.connection, *from);
    ends.toMetres = UnitMetres(*ends.connection, *to);
    return ends;
}

}  // namespace

std::int32_t GeoCalc_CoordSysConvertXy(GeoCalcHandle source, const double* sourcePair,
                                       GeoCalcHandle target, double* targetPair) {
    ConversionEnds ends = EndsOf(source, target);
    if (ends.operation == nullptr || sourcePair == nullptr || targetPair == nullptr) {
        return 0;
    }
    PJ_COORD point{};
    point.xy.x = sourcePair[0] * ends.fromMetres;
    point.xy.y = sourcePair[1] * ends.fromMetres;
    point = Proj()->trans(ends.operation, PJ_FWD, point);
    if (!std::isfinite(point.xy.x) || !std::isfinite(point.xy.y)) {
        int error = Proj()->errno_of(ends.operation);
        Proj()->errno_reset(ends.operation);
        ends.connection->lastError = error != 0 ? ProjReason(*ends.connection, error)
                                                : "the point has no image in the target system";
        return 0;
    }
    targetPair[0] = point.xy.x / ends.toMetres;
    targetPair[1] = point.xy.y / ends.toMetres;
    return 1;
}

std::int32_t GeoCalc_CoordSysConvertXyMany(GeoCalcHandle source, GeoCalcHandle target,
                                           double* pairs, std::size_t count, std::size_t& failed) {
    failed = 0;
    if (count == 0) {
        return 1;
    }
    ConversionEnds ends = EndsOf(source, target);
    if (ends.operation == nullptr || pairs == nullptr) {
        return 0;
    }
    // Kept aside: a pair PROJ cannot convert must be left as it was.
    std::vector<double> metres(pairs, pairs + 2 * count);
    for (double& value : metres) {
        value *= ends.fromMetres;
    }
    PJ* operation = ends.operation;
    constexpr std::size_t kStride = 2 * sizeof(double);
    Proj()->trans_generic(operation, PJ_FWD, metres.data(), kStride, count, metres.data() + 1,
                          kStride, count, nullptr, 0, 0, nullptr, 0, 0);
    for (std::size_t i = 0; i < count; ++i) {
        double x = metres[2 * i];
        double y = metres[2 * i + 1];
        if (!std::isfinite(x) || !std::isfinite(y)) {
            Proj()->errno_reset(operation);
            // Converted again alone, for that pair's own reason.
            if (GeoCalc_CoordSysConvertXy(source, pairs + 2 * i, target, pairs + 2 * i) == 0) {
                failed = i;
                return 0;
            }
            continue;
        }
        pairs[2 * i] = x / ends.toMetres;
        pairs[2 * i + 1] = y / ends.toMetres;
    }
    return 1;
}

std::int32_t GeoCalc_CoordSysIsSame(GeoCalcHandle a, GeoCalcHandle b) {
    Slot* first = Objects().Find(a, Kind::System);
    Slot* second = Objects().Find(b, Kind::System);
    if (first == nullptr || second == nullptr || first->owner != second->owner) {
        return 0;
    }
    Connection* connection = Objects().Owner(*first);
    if (connection == nullptr) {
        return 0;
    }
    // Both as the conversions use them, easting first, so that a system
    // whose definition declares northing first is still the same system.
    PJ_CONTEXT* context = connection->context.get();
    ObjectPtr one(
        Proj()->normalize_for_visualization(context, connection->systems[first->index].get()));
    ObjectPtr other(
        Proj()->normalize_for_visualization(context, connection->systems[second->index].get()));
    if (one == nullptr || other == nullptr) {
        return 0;
    }
    return Proj()->is_equivalent_to(one.get(), other.get(), PJ_COMP_EQUIVALENT) != 0 ? 1 : 0;
}

}  // namespace ketrova
