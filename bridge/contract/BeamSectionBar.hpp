/*
 * Pairs the interface's name and ID with its slot indices; kEdit follows at 3.
 */
#pragma once

#include "bridge/contract/interface.hpp"

namespace velkor::contract {

struct BeamSectionBar {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionBar", 0xEDC33D02};
    enum Slot : int { kW = 1, kH = 2, kEdit = 3 };
};

}  // namespace velkor::contract
