#pragma once

#include "velkor/contract/interface.hpp"

namespace velkor::contract {

struct IdealizedBeamCollection {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.IdealizedBeamCollection", 0x6A25090C};
    // Gives the collection's iterator function rather than a status.
    static constexpr Slot<1, IteratorFunction(void* object)> kFindNext{};
    static constexpr int kSlots = 1;
};

}  // namespace velkor::contract
