#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "reproject/geocalc.hpp"
#include "reproject/geocalc_registry.hpp"
#include "reproject/geodb.hpp"
#include "reproject/recent_names.hpp"
#include "system/proj_library.hpp"

namespace ketrova::geocalc {

// A transformation between two systems, or why there is none: a failure is
// kept as well, so that a pair PROJ cannot join is not tried per point.
struct Transformation {
    ProjObjectPtr operation;
    std::string failure;
};

// What one connection of the GeoCalc layer holds. The members are declared
// so that the PROJ objects go before their context.
struct Connection {
    std::string path;
    ProjContextPtr context;
    std::string logged;  // PROJ's last message, which says more than its error code
    std::string lastError;
    bool open = false;
    GeoDatabase database;
    RecentNames recentGroups;
    RecentNames recentSystems;  // scoped by group
    RecentNames recentDatums;
    RecentNames recentUnits;
    std::vector<std::size_t> firstSystem;  // flat index of each group's first system
    std::vector<ProjObjectPtr> systems;    // by flat index; defined ones after the file's
    NameIndex definedSystems;              // flat index of each text given to Define
    std::unordered_map<std::uint64_t, Transformation> transformations;
    std::uint64_t lastKey = std::numeric_limits<std::uint64_t>::max();
    Transformation* lastTransformation = nullptr;
};

using ObjectSlot = Slot<Connection>;

// Every object of the layer, process-wide.
inline Registry<Connection>& Objects() {
    static Registry<Connection> registry;
    return registry;
}

// PROJ's log function for a connection: its messages become part of our
// own reports instead of going to stderr.
void KeepLastMessage(void* data, int level, const char* message);
// Why PROJ failed with `error`: its last message when it left one.
std::string ProjReason(Connection& connection, int error);
// The connection `db` names when it is open, else null.
Connection* OpenConnection(GeoCalcHandle db);

}  // namespace ketrova::geocalc
