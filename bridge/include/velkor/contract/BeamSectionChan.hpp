/*
 * Describes the channel section's table: four single reads, with kTw at slot 3 before kTf at slot
 * 4, and one joint write at slot 5.
 */
#pragma once

#include "velkor/contract/interface.hpp"

namespace velkor::contract {

struct BeamSectionChan {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionChan", 0xEA686A7D};
    static constexpr DoubleRead<1> kW{};
    static constexpr DoubleRead<2> kH{};
    static constexpr DoubleRead<3> kTw{};
    static constexpr DoubleRead<4> kTf{};
    static constexpr DoublesWrite<5, 4> kEdit{};
    static constexpr int kSlots = 5;
};

}  // namespace velkor::contract
