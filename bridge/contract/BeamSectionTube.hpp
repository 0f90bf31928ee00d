/*
 * Gives the interface's identity and slot order, with kRo before kRi and kEdit last.
 */
#pragma once

#include "bridge/contract/interface.hpp"

namespace velkor::contract {

struct BeamSectionTube {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionTube", 0x9BF83FCB};
    enum Slot : int { kRo = 1, kRi = 2, kEdit = 3 };
};

}  // namespace velkor::contract
