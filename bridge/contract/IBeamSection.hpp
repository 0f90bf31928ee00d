/*
 * Pairs the interface's identity with two slots, and unlike the concrete sections has no kEdit.
 */
#pragma once

#include "bridge/contract/interface.hpp"

namespace velkor::contract {

struct IBeamSection {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.IBeamSection", 0x3AC8344A};
    enum Slot : int { kName = 1, kType = 2 };
};

}  // namespace velkor::contract
