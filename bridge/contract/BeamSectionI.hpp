/*
 * Gives the interface's identity and slot order; kH comes first and there is no kW slot.
 */
#pragma once

#include "bridge/contract/interface.hpp"

namespace velkor::contract {

struct BeamSectionI {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionI", 0xA4558EE0};
    enum Slot : int { kH = 1, kWbf = 2, kWtf = 3, kTw = 4, kTbf = 5, kTtf = 6, kEdit = 7 };
};

}  // namespace velkor::contract
