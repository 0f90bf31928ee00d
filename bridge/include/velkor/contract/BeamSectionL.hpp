/*
 * Describes the L section's table: kLv comes before kLh, but kTh before kTv, so the four reads do
 * not pair up by suffix; slot 5 writes all four.
 */
#pragma once

#include "velkor/contract/interface.hpp"

namespace velkor::contract {

struct BeamSectionL {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionL", 0x4AF46441};
    static constexpr DoubleRead<1> kLv{};
    static constexpr DoubleRead<2> kLh{};
    static constexpr DoubleRead<3> kTh{};
    static constexpr DoubleRead<4> kTv{};
    static constexpr DoublesWrite<5, 4> kEdit{};
    static constexpr int kSlots = 5;
};

}  // namespace velkor::contract
