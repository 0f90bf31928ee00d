/*
 * Describes the bar section's table: two doubles read separately at slots 1 and 2, then written
 * together at slot 3.
 */
#pragma once

#include "velkor/contract/interface.hpp"

namespace velkor::contract {

struct BeamSectionBar {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionBar", 0xEDC33D02};
    static constexpr DoubleRead<1> kW{};
    static constexpr DoubleRead<2> kH{};
    static constexpr DoublesWrite<3, 2> kEdit{};
    static constexpr int kSlots = 3;
};

}  // namespace velkor::contract
