/*
 * Describes the box section's table: slots 1 to 4 each read one double, and slot 5 writes all four
 * at once, which makes kSlots 5.
 */
#pragma once

#include "velkor/contract/interface.hpp"

namespace velkor::contract {

struct BeamSectionBox {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionBox", 0x82446976};
    static constexpr DoubleRead<1> kW{};
    static constexpr DoubleRead<2> kH{};
    static constexpr DoubleRead<3> kTtb{};
    static constexpr DoubleRead<4> kTss{};
    static constexpr DoublesWrite<5, 4> kEdit{};
    static constexpr int kSlots = 5;
};

}  // namespace velkor::contract
