/*
 * Gives the interface's identity and slot order: kLv precedes kLh, but kTh precedes kTv.
 */
#pragma once

#include "bridge/contract/interface.hpp"

namespace velkor::contract {

struct BeamSectionL {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionL", 0x4AF46441};
    enum Slot : int { kLv = 1, kLh = 2, kTh = 3, kTv = 4, kEdit = 5 };
};

}  // namespace velkor::contract
