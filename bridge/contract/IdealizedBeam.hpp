/*
 * Pairs the interface's identity with the slot indices of its operations. Each setter sits one
 * above its getter, as with kOffsetStart at 10 and kSetOffsetStart at 11.
 */
#pragma once

#include "bridge/contract/interface.hpp"

namespace velkor::contract {

struct IdealizedBeam {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.IdealizedBeam", 0x661EC5A3};
    enum Slot : int {
        kMaterial = 1,
        kSetMaterial = 2,
        kSection = 3,
        kSetSection = 4,
        // Has no setter slot, so from here on getters take even indices.
        kCurve = 5,
        kMeshCollectorPrefix = 6,
        kSetMeshCollectorPrefix = 7,
        kGetOrientationByVector = 8,
        kSetOrientationByVector = 9,
        kOffsetStart = 10,
        kSetOffsetStart = 11,
        kOffsetEnd = 12,
        kSetOffsetEnd = 13,
        kXoffsetStart = 14,
        kSetXOffsetStart = 15,
        kXoffsetEnd = 16,
        kSetXOffsetEnd = 17,
    };
};

}  // namespace velkor::contract
