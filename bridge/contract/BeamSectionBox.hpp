/*
 * Pairs the interface's identity with five slot indices; kEdit is 5 here, not 3.
 */
#pragma once

#include "bridge/contract/interface.hpp"

namespace velkor::contract {

struct BeamSectionBox {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionBox", 0x82446976};
    enum Slot : int { kW = 1, kH = 2, kTtb = 3, kTss = 4, kEdit = 5 };
};

}  // namespace velkor::contract
