/*
 * Gives the interface's identity and slot order; kTw comes before kTf, unlike in BeamSectionT.
 */
#pragma once

#include "bridge/contract/interface.hpp"

namespace velkor::contract {

struct BeamSectionChan {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionChan", 0xEA686A7D};
    enum Slot : int { kW = 1, kH = 2, kTw = 3, kTf = 4, kEdit = 5 };
};

}  // namespace velkor::contract
