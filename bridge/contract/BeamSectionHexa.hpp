/*
 * Gives the interface's identity and slot order; kWs takes 1, pushing kW to 2.
 */
#pragma once

#include "bridge/contract/interface.hpp"

namespace velkor::contract {

struct BeamSectionHexa {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionHexa", 0x168854CD};
    enum Slot : int { kWs = 1, kW = 2, kH = 3, kEdit = 4 };
};

}  // namespace velkor::contract
