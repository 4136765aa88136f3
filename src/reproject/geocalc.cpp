#include "reproject/geocalc.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/conversion_error.hpp"
#include "reproject/crs_text.hpp"
#include "reproject/geocalc_registry.hpp"
#include "reproject/geodb.hpp"
#include "reproject/recent_names.hpp"
#include "system/proj_library.hpp"
#include "text/text_reader.hpp"

namespace ketrova {

namespace {

using ContextPtr = ProjContextPtr;
using ObjectPtr = ProjObjectPtr;

// A transformation between two systems, or why there is none: a failure is
// kept as well, so that a pair PROJ cannot join is not tried per point.
struct Transformation {
    ObjectPtr operation;
    std::string failure;
};

// The members are declared so that the PROJ objects go before their context.
struct Connection {
    std::string path;
    ContextPtr context;
    std::string logged;  // PROJ's last message, which says more than its error code
    std::string lastError;
    bool open = false;
    GeoDatabase database;
    RecentNames recentGroups;
    RecentNames recentSystems;  // scoped by group
    RecentNames recentDatums;
    RecentNames recentUnits;
    std::vector<std::size_t> firstSystem;  // flat index of each group's first system
    std::vector<ObjectPtr> systems;        // by flat index; defined ones after the file's
    NameIndex definedSystems;              // flat index of each text given to Define
    std::unordered_map<std::uint64_t, Transformation> transformations;
    std::uint64_t lastKey = std::numeric_limits<std::uint64_t>::max();
    Transformation* lastTransformation = nullptr;
};

using geocalc::Kind;
using Slot = geocalc::Slot<Connection>;
using Registry = geocalc::Registry<Connection>;

Registry& Objects() {
    static Registry registry;
    return registry;
}

void KeepLastMessage(void* data, int, const char* message) {
    static_cast<Connection*>(data)->logged = message != nullptr ? message : "";
}

std::string ProjReason(Connection& connection, int error) {
    std::string reason = !connection.logged.empty()
                             ? connection.logged
                             : Proj()->context_errno_string(connection.context.get(), error);
    connection.logged.clear();
    return reason;
}

Connection* OpenConnection(GeoCalcHandle db) {
    Slot* entry = Objects().Find(db, Kind::Connection);
    if (entry == nullptr || !entry->connection->open) {
        return nullptr;
    }
    return entry->connection.get();
}

// Parses every coordinate system of the database, so that a definition PROJ
// cannot use is reported on its line when the database opens.
void ParseSystems(Connection& connection) {
    PJ_CONTEXT* context = connection.context.get();
    for (const GeoGroupRecord& group : connection.database.groups) {
        connection.firstSystem.push_back(connection.systems.size());
        for (const GeoSystemRecord& system : group.systems) {
            ObjectPtr crs(Proj()->create(context, system.definition.c_str()));
            if (crs == nullptr) {
                throw ConversionError(connection.path, system.line,
                                      "coordinate system " + QuoteForMessage(system.name) + ": " +
                                          ProjReason(connection, Proj()->context_errno(context)));
            }
            if (!Proj()->is_crs(crs.get())) {
                throw ConversionError(connection.path, system.line,
                                      "coordinate system " + QuoteForMessage(system.name) +
                                          ": the definition is no coordinate reference system "
                                          "(a PROJ string needs +type=crs)");
            }
            connection.systems.push_back(std::move(crs));
        }
    }
}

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

GeoCalcHandle NewObject(Connection& connection, GeoCalcHandle db, Kind kind, std::size_t index) {
    GeoCalcHandle handle = Objects().Allocate(kind, db, index);
    if (handle == 0) {
        connection.lastError = "too many objects in use";
    }
    return handle;
}

GeoCalcHandle NotFound(Connection& connection, const char* kind, std::string_view name) {
    connection.lastError =
        std::string("the database holds no ") + kind + " named " + QuoteForMessage(name);
    return 0;
}

}  // namespace

GeoCalcHandle GeoCalc_DBConnect(std::string_view path) {
    auto connection = std::make_unique<Connection>();
    connection->path = std::string(path);
    const ProjLibrary* proj = Proj(&connection->lastError);
    if (proj != nullptr) {
        connection->context.reset(proj->context_create());
        if (connection->context == nullptr) {
            return 0;
        }
        // PROJ's messages become part of our own reports instead of stderr.
        proj->log_func(connection->context.get(), connection.get(), KeepLastMessage);
    }
    GeoCalcHandle handle = Objects().Allocate(Kind::Connection, 0, 0);
    if (handle != 0) {
        Objects().Find(handle, Kind::Connection)->connection = std::move(connection);
    }
    return handle;
}

std::int32_t GeoCalc_DBOpen(GeoCalcHandle db, std::int32_t) {
    Slot* entry = Objects().Find(db, Kind::Connection);
    if (entry == nullptr) {
        return 0;
    }
    Connection& connection = *entry->connection;
    if (connection.open) {
        return 1;
    }
    if (connection.context == nullptr) {
        return 0;  // PROJ could not be loaded; lastError says why
    }
    try {
        connection.database = ReadGeoDatabase(connection.path);
        ParseSystems(connection);
    } catch (const ConversionError& error) {
        connection.lastError = error.what();
        connection.database = {};
        connection.firstSystem.clear();
        connection.systems.clear();
        return 0;
    }
    connection.open = true;
    connection.lastError.clear();
    return 1;
}

GeoCalcHandle GeoCalc_CoordSysGroupRead(GeoCalcHandle db, std::string_view group, std::int32_t) {
    Connection* connection = OpenConnection(db);
    if (connection == nullptr) {
        return 0;
    }
    std::optional<std::size_t> index = connection->recentGroups.Find(
        0, group, [&] { return connection->database.FindGroup(group); });
    if (!index) {
        return NotFound(*connection, "group", group);
    }
    return NewObject(*connection, db, Kind::Group, *index);
}

GeoCalcHandle GeoCalc_CoordSysRead2(GeoCalcHandle db, GeoCalcHandle group, std::string_view name,
                                    std::int32_t) {
    Connection* connection = OpenConnection(db);
    Slot* groupEntry = Objects().Find(group, Kind::Group);
    if (connection == nullptr || groupEntry == nullptr || groupEntry->owner != db) {
        return 0;
    }
    std::size_t groupIndex = groupEntry->index;
    std::optional<std::size_t> index = connection->recentSystems.Find(
        groupIndex, name, [&] { return connection->database.FindSystem(groupIndex, name); });
    if (!index) {
        return NotFound(*connection,
                        ("coordinate system in group " +
                         QuoteForMessage(connection->database.groups[groupIndex].name))
                            .c_str(),
                        name);
    }
    GeoCalcHandle handle =
        NewObject(*connection, db, Kind::System, connection->firstSystem[groupIndex] + *index);
    if (handle != 0) {
        Objects().Find(handle, Kind::System)->group = groupIndex;
    }
    return handle;
}

GeoCalcHandle GeoCalc_DatumRead(GeoCalcHandle db, std::string_view name, std::int32_t) {
    Connection* connection = OpenConnection(db);
    if (connection == nullptr) {
        return 0;
    }
    std::optional<std::size_t> index = connection->recentDatums.Find(
        0, name, [&] { return connection->database.FindDatum(name); });
    if (!index) {
        return NotFound(*connection, "datum", name);
    }
    return NewObject(*connection, db, Kind::Datum, *index);
}

GeoCalcHandle GeoCalc_LinearUnitRead(GeoCalcHandle db, std::string_view name, std::int32_t) {
    Connection* connection = OpenConnection(db);
    if (connection == nullptr) {
        return 0;
    }
    std::optional<std::size_t> index =
        connection->recentUnits.Find(0, name, [&] { return connection->database.FindUnit(name); });
    if (!index) {
        return NotFound(*connection, "linear unit", name);
    }
    return NewObject(*connection, db, Kind::Unit, *index);
}

GeoCalcHandle GeoCalc_CoordSysDefine(GeoCalcHandle db, std::string_view text, std::int32_t) {
    Connection* connection = OpenConnection(db);
    if (connection == nullptr) {
        return 0;
    }
    auto found = connection->definedSystems.find(text);
    if (found == connection->definedSystems.end()) {
        std::string definition;
        try {
            definition = CrsDefinitionText(text);
        } catch (const ConversionError& error) {
            connection->lastError = error.what();
            return 0;
        }
        PJ_CONTEXT* context = connection->context.get();
        ObjectPtr crs(definition.empty() ? nullptr : Proj()->create(context, definition.c_str()));
        if (crs == nullptr) {
            connection->lastError =
                "unknown coordinate system " + QuoteForMessage(text) +
                (definition.empty()
                     ? ""
                     : ": " + ProjReason(*connection, Proj()->context_errno(context)));
            return 0;
        }
        if (!Proj()->is_crs(crs.get())) {
            connection->lastError = "unknown coordinate system " + QuoteForMessage(text) +
                                    ": PROJ reads it as no coordinate reference system";
            return 0;
        }
        connection->systems.push_back(std::move(crs));
        found =
            connection->definedSystems.emplace(std::string(text), connection->systems.size() - 1)
                .first;
    }
    return NewObject(*connection, db, Kind::System, found->second);
}

std::int32_t GeoCalc_CoordSysSetGroup(GeoCalcHandle system, GeoCalcHandle group) {
    Slot* systemEntry = Objects().Find(system, Kind::System);
    Slot* groupEntry = Objects().Find(group, Kind::Group);
    if (systemEntry == nullptr || groupEntry == nullptr ||
        systemEntry->owner != groupEntry->owner) {
        return 0;
    }
    systemEntry->group = groupEntry->index;
    return 1;
}

std::int32_t GeoCalc_CoordSysSetUnit(GeoCalcHandle system, GeoCalcHandle unit) {
    Slot* systemEntry = Objects().Find(system, Kind::System);
    Slot* unitEntry = Objects().Find(unit, Kind::Unit);
    if (systemEntry == nullptr || unitEntry == nullptr || systemEntry->owner != unitEntry->owner) {
        return 0;
    }
    systemEntry->unit = unitEntry->index;
    return 1;
}

namespace {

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

std::int32_t GeoCalc_ObjectRelease(GeoCalcHandle handle) {
    Slot* entry = Objects().FindAny(handle);
    if (entry == nullptr) {
        return 0;
    }
    Objects().Release(*entry);
    return 1;
}

std::string GeoCalcLastError(GeoCalcHandle db) {
    Slot* entry = Objects().Find(db, Kind::Connection);
    if (entry == nullptr) {
        return "no such database connection";
    }
    return entry->connection->lastError;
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
