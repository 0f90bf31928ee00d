/*
 * Describes the rod section's table: its one double is read at slot 1 and written at slot 2.
 */
#pragma once

#include "velkor/contract/interface.hpp"

namespace velkor::contract {

struct BeamSectionRod {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionRod", 0xAAE92819};
    static constexpr DoubleRead<1> kR{};
    static constexpr DoublesWrite<2, 1> kEdit{};
    static constexpr int kSlots = 2;
};

}  // namespace velkor::contract
