/*
 * Gives the interface's identity and slot order; kTf comes before kTw, unlike in BeamSectionChan.
 */
#pragma once

#include "bridge/contract/interface.hpp"

namespace velkor::contract {

struct BeamSectionT {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionT", 0x84E06399};
    enum Slot : int { kW = 1, kH = 2, kTf = 3, kTw = 4, kEdit = 5 };
};

}  // namespace velkor::contract
