#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "reproject/geocalc.hpp"

namespace ketrova::geocalc {

// The GeoCalc layer's objects behind their 32-bit handles: what kind each
// is, the connection it was read from, and its index there. A template
// over the connection, which only the layer itself knows.
enum class Kind : std::uint8_t { Free, Connection, Group, System, Datum, Unit };

template <typename Connection>
struct Slot {
    Kind kind = Kind::Free;
    std::uint8_t generation = 0;
    GeoCalcHandle owner = 0;  // the connection an object was read from
    std::size_t index = 0;    // group, datum or unit index, or a system's flat index
    std::size_t group = 0;    // a system's group, as last set
    std::size_t unit = kNoUnit;
    std::unique_ptr<Connection> connection;

    static constexpr std::size_t kNoUnit = std::numeric_limits<std::size_t>::max();
};

// A handle is a slot number (1-based, low 24 bits) with the slot's
// generation above it, so a released handle that is used again finds its
// slot reused under another generation and is refused.
constexpr int kSlotBits = 24;
constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;
constexpr std::uint8_t kGenerationMask = 0x7F;

template <typename Connection>
class Registry {
  public:
    GeoCalcHandle Allocate(Kind kind, GeoCalcHandle owner, std::size_t index) {
        std::size_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            if (slots_.size() >= kSlotMask) {
                return 0;
            }
            slot = slots_.size();
            slots_.emplace_back();
        }
        Slot<Connection>& entry = slots_[slot];
        entry.kind = kind;
        entry.owner = owner;
        entry.index = index;
        entry.group = 0;
        entry.unit = Slot<Connection>::kNoUnit;
        return static_cast<GeoCalcHandle>(static_cast<std::uint32_t>(entry.generation)
                                              << kSlotBits |
                                          static_cast<std::uint32_t>(slot + 1));
    }

    // The object a handle names, while it is in use.
    Slot<Connection>* FindAny(GeoCalcHandle handle) {
        if (handle <= 0) {
            return nullptr;
        }
        std::uint32_t bits = static_cast<std::uint32_t>(handle);
        std::size_t slot = (bits & kSlotMask) - 1;
        if (slot >= slots_.size()) {
            return nullptr;
        }
        Slot<Connection>& entry = slots_[slot];
        if (entry.kind == Kind::Free || entry.generation != (bits >> kSlotBits)) {
            return nullptr;
        }
        return &entry;
    }

    Slot<Connection>* Find(GeoCalcHandle handle, Kind kind) {
        Slot<Connection>* entry = FindAny(handle);
        return entry != nullptr && entry->kind == kind ? entry : nullptr;
    }

    void Release(Slot<Connection>& entry) {
        entry.kind = Kind::Free;
        entry.connection.reset();
        entry.generation = static_cast<std::uint8_t>((entry.generation + 1) & kGenerationMask);
        free_.push_back(static_cast<std::size_t>(&entry - slots_.data()));
    }

    // The connection an object belongs to, while it is still connected.
    Connection* Owner(const Slot<Connection>& object) {
        Slot<Connection>* owner = Find(object.owner, Kind::Connection);
        return owner != nullptr ? owner->connection.get() : nullptr;
    }

  private:
    std::vector<Slot<Connection>> slots_;
    std::vector<std::size_t> free_;
};

}  // namespace ketrova::geocalc
