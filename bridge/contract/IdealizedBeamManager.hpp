/*
 * Pairs the interface's identity with its slot indices. The section-adding slots run from 2 to 11
 * in an order of their own, so an index can't be worked out from the order of the section headers.
 */
#pragma once

#include "bridge/contract/interface.hpp"

namespace velkor::contract {

struct IdealizedBeamManager {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.IdealizedBeamManager", 0xA04394FB};
    enum Slot : int {
        kGetSection = 1,
        kAddBeamSectionRod = 2,
        kAddBeamSectionBox = 3,
        kAddBeamSectionChan = 4,
        kAddBeamSectionHexa = 5,
        kAddBeamSectionT = 6,
        kAddBeamSectionBar = 7,
        kAddBeamSectionI = 8,
        kAddBeamSectionL = 9,
        kAddBeamSectionTube = 10,
        kAddBeamSectionSketch = 11,
        kAddIdealizedBeam = 12,
        kGetIdealizedBeam = 13,
    };
};

}  // namespace velkor::contract
