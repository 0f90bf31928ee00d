/*
 * Describes the T section's table: kTf is at slot 3 and kTw at 4, the reverse of the channel, and
 * slot 5 writes all four doubles.
 */
#pragma once

#include "velkor/contract/interface.hpp"

namespace velkor::contract {

struct BeamSectionT {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionT", 0x84E06399};
    static constexpr DoubleRead<1> kW{};
    static constexpr DoubleRead<2> kH{};
    static constexpr DoubleRead<3> kTf{};
    static constexpr DoubleRead<4> kTw{};
    static constexpr DoublesWrite<5, 4> kEdit{};
    static constexpr int kSlots = 5;
};

}  // namespace velkor::contract
