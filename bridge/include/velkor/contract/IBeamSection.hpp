/*
 * Describes what can be asked of a section of whatever shape: its name as a text and its type as
 * an int, with no setters.
 */
#pragma once

#include "velkor/contract/interface.hpp"

namespace velkor::contract {

struct IBeamSection {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.IBeamSection", 0x3AC8344A};
    static constexpr Op<1, In<form::Om>, Out<form::Text>> kName{};
    static constexpr Op<2, In<form::Om>, Out<form::Enum>> kType{};
    static constexpr int kSlots = 2;
};

}  // namespace velkor::contract
