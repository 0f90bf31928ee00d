/*
 * Lays out one beam's operations as the host's table holds them: self goes first as an OM tagged
 * object, then the values read or set. Each setter sits one slot after its getter, and the curve
 * at slot 5 has no setter.
 */
#pragma once

#include "velkor/contract/interface.hpp"

namespace velkor::contract {

struct IdealizedBeam {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.IdealizedBeam", 0x661EC5A3};
    using Self = In<form::Om>;

    static constexpr Op<1, Self, Out<form::Tag>> kMaterial{};
    static constexpr Op<2, Self, In<form::Tag>> kSetMaterial{};
    // A section travels as an OM tagged object, whereas the material and the curve travel as tags.
    static constexpr Op<3, Self, Out<form::Om>> kSection{};
    static constexpr Op<4, Self, In<form::Om>> kSetSection{};
    static constexpr Op<5, Self, Out<form::Tag>> kCurve{};
    static constexpr Op<6, Self, Out<form::Text>> kMeshCollectorPrefix{};
    static constexpr Op<7, Self, In<form::Text>> kSetMeshCollectorPrefix{};
    static constexpr Op<8, Self, Out<form::Vector>, Out<form::Enum>, Out<form::Flag>, Out<form::Flag>>
        kGetOrientationByVector{};
    static constexpr Op<9, Self, In<form::Vector>, In<form::Enum>, In<form::Flag>, In<form::Flag>>
        kSetOrientationByVector{};
    static constexpr Op<10, Self, Out<form::Point>> kOffsetStart{};
    static constexpr Op<11, Self, In<form::Point>> kSetOffsetStart{};
    static constexpr Op<12, Self, Out<form::Point>> kOffsetEnd{};
    static constexpr Op<13, Self, In<form::Point>> kSetOffsetEnd{};
    // One plain double each, unlike kOffsetStart and kOffsetEnd, which fill two through one
    // pointer.
    static constexpr DoubleRead<14> kXoffsetStart{};
    static constexpr DoublesWrite<15, 1> kSetXOffsetStart{};
    static constexpr DoubleRead<16> kXoffsetEnd{};
    static constexpr DoublesWrite<17, 1> kSetXOffsetEnd{};
    static constexpr int kSlots = 17;
};

}  // namespace velkor::contract
