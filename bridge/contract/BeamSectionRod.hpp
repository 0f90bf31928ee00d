/*
 * Pairs the interface's identity with its two slots; kEdit is already at 2.
 */
#pragma once

#include "bridge/contract/interface.hpp"

namespace velkor::contract {

struct BeamSectionRod {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionRod", 0xAAE92819};
    enum Slot : int { kR = 1, kEdit = 2 };
};

}  // namespace velkor::contract
