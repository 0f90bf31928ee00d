/*
 * Describes the hexagonal section's table: kWs holds slot 1, so kW moves to 2 and kH to 3, and
 * slot 4 writes all three.
 */
#pragma once

#include "velkor/contract/interface.hpp"

namespace velkor::contract {

struct BeamSectionHexa {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionHexa", 0x168854CD};
    static constexpr DoubleRead<1> kWs{};
    static constexpr DoubleRead<2> kW{};
    static constexpr DoubleRead<3> kH{};
    static constexpr DoublesWrite<4, 3> kEdit{};
    static constexpr int kSlots = 4;
};

}  // namespace velkor::contract
