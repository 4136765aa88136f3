#include "reproject/geocalc_connection.hpp"

namespace ketrova::geocalc {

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
    ObjectSlot* entry = Objects().Find(db, Kind::Connection);
    if (entry == nullptr || !entry->connection->open) {
        return nullptr;
    }
    return entry->connection.get();
}

}  // namespace ketrova::geocalc
