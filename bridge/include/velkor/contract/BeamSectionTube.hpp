/*
 * Describes the tube section's table: kRo is read at slot 1, kRi at slot 2, and both are written
 * together at slot 3.
 */
#pragma once

#include "velkor/contract/interface.hpp"

namespace velkor::contract {

struct BeamSectionTube {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionTube", 0x9BF83FCB};
    static constexpr DoubleRead<1> kRo{};
    static constexpr DoubleRead<2> kRi{};
    static constexpr DoublesWrite<3, 2> kEdit{};
    static constexpr int kSlots = 3;
};

}  // namespace velkor::contract
