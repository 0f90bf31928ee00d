#pragma once

#include "velkor/contract/interface.hpp"

namespace velkor::contract {

struct IBeamSectionCollection {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.IBeamSectionCollection", 0x5F29089F};
    // Gives the collection's iterator function rather than a status.
    static constexpr Slot<1, IteratorFunction(void* object)> kFindNext{};
    static constexpr int kSlots = 1;
};

}  // namespace velkor::contract
