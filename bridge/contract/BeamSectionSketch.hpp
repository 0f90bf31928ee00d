/*
 * Gives the interface's identity and slot order; kEdit sits in the middle, so it isn't the last
 * slot.
 */
#pragma once

#include "bridge/contract/interface.hpp"

namespace velkor::contract {

struct BeamSectionSketch {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionSketch", 0x2BC55185};
    enum Slot : int { kSketch = 1, kEdit = 2, kOriginBoundingBoxCenterOffset = 3 };
};

}  // namespace velkor::contract
