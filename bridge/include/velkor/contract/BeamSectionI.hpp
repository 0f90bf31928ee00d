/*
 * Describes, as compile-time constants, a host table that reads six doubles one by one and writes
 * them back together.
 */
#pragma once

#include "velkor/contract/interface.hpp"

namespace velkor::contract {

struct BeamSectionI {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionI", 0xA4558EE0};
    static constexpr DoubleRead<1> kH{};
    static constexpr DoubleRead<2> kWbf{};
    static constexpr DoubleRead<3> kWtf{};
    static constexpr DoubleRead<4> kTw{};
    static constexpr DoubleRead<5> kTbf{};
    static constexpr DoubleRead<6> kTtf{};
    static constexpr DoublesWrite<7, 6> kEdit{};
    // Highest slot index, 6 reads + 1 write = 7; slot 0, the ID, is not counted.
    static constexpr int kSlots = 7;
};

}  // namespace velkor::contract
