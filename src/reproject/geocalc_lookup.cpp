#include "reproject/geocalc.hpp"

#include <optional>
#include <string>

#include "core/conversion_error.hpp"
#include "reproject/crs_text.hpp"
#include "reproject/geocalc_connection.hpp"
#include "text/text_reader.hpp"

// The GeoCalc objects read from a database by name, the systems defined by
// their text, and a system's group and unit.
namespace ketrova {

namespace {

using geocalc::Connection;
using geocalc::Kind;
using geocalc::Objects;
using geocalc::OpenConnection;
using geocalc::ProjReason;
using ObjectPtr = ProjObjectPtr;
using Slot = geocalc::ObjectSlot;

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

namespace {

// What a system is when it places no pair of east and north: a height, a
// point in space. "" for the systems a pair of map coordinates can be in
// (projected, geographic, compound or bound ones that hold one, local).
std::string_view NotHorizontal(PJ* crs) {
    switch (Proj()->get_type(crs)) {
        case PJ_TYPE_VERTICAL_CRS:
            return "vertical";
        case PJ_TYPE_GEOCENTRIC_CRS:
            return "geocentric";
        case PJ_TYPE_TEMPORAL_CRS:
            return "temporal";
        default:
            return {};
    }
}

}  // namespace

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
        if (std::string_view kind = NotHorizontal(crs.get()); !kind.empty()) {
            connection->lastError = QuoteForMessage(text) + " is a " + std::string(kind) +
                                    " coordinate system; a pair of map coordinates needs a "
                                    "projected or geographic one";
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

}  // namespace ketrova
