#pragma once

#include "velkor/contract/interface.hpp"

namespace velkor::contract {

// The manager is known to the host by its tag, a section added by its name;
// every operation gives its result as an OM tagged object.
struct IdealizedBeamManager {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.IdealizedBeamManager", 0xA04394FB};
    template <int K, std::size_t N>
    using AddByName = RepeatedOp<K, List<In<form::Tag>, In<form::Text>>, In<form::Double>, N, List<Out<form::Om>>>;

    static constexpr AddByName<1, 0> kGetSection{};
    static constexpr AddByName<2, 1> kAddBeamSectionRod{};
    static constexpr AddByName<3, 4> kAddBeamSectionBox{};
    static constexpr AddByName<4, 4> kAddBeamSectionChan{};
    static constexpr AddByName<5, 3> kAddBeamSectionHexa{};
    static constexpr AddByName<6, 4> kAddBeamSectionT{};
    static constexpr AddByName<7, 2> kAddBeamSectionBar{};
    static constexpr AddByName<8, 6> kAddBeamSectionI{};
    static constexpr AddByName<9, 4> kAddBeamSectionL{};
    static constexpr AddByName<10, 2> kAddBeamSectionTube{};
    static constexpr Op<11, In<form::Tag>, In<form::Text>, In<form::Tag>, Out<form::Om>> kAddBeamSectionSketch{};
    static constexpr Op<12, In<form::Tag>, In<form::Tag>, Out<form::Om>> kAddIdealizedBeam{};
    static constexpr Op<13, In<form::Tag>, In<form::Tag>, Out<form::Om>> kGetIdealizedBeam{};
    static constexpr int kSlots = 13;
};

}  // namespace velkor::contract
