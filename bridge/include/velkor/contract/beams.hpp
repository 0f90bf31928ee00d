// The beam interfaces: the manager, a beam, and the collection.
#pragma once

#include "velkor/contract/interface.hpp"

namespace velkor::contract {

// The manager is known to the host by its tag, a section added by its name;
// every operation gives its result as an OM tagged object.
struct IdealizedBeamManager {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.IdealizedBeamManager", 0xA04394FB};
    // The N doubles stand between the text and the output: AddByName<2> holds int(void*, unsigned
    // int, TEXT_s*, double, double, void**).
    template <std::size_t N>
    using AddByName = RepeatedOp<List<In<form::Tag>, In<form::Text>>, In<form::Double>, N, List<Out<form::Om>>>;
    using OfObject = Op<In<form::Tag>, In<form::Tag>, Out<form::Om>>;

    // With N at 0 there are no doubles, so the lookup takes just the manager's tag and the text.
    static constexpr AddByName<0> kGetSection{1};
    static constexpr AddByName<1> kAddBeamSectionRod{2};
    // Both have the same function type, so swapped indices would still compile and call the other
    // section's function.
    static constexpr AddByName<4> kAddBeamSectionBox{3}, kAddBeamSectionChan{4};
    static constexpr AddByName<3> kAddBeamSectionHexa{5};
    static constexpr AddByName<4> kAddBeamSectionT{6};
    static constexpr AddByName<2> kAddBeamSectionBar{7};
    static constexpr AddByName<6> kAddBeamSectionI{8};
    static constexpr AddByName<4> kAddBeamSectionL{9};
    static constexpr AddByName<2> kAddBeamSectionTube{10};
    static constexpr Op<In<form::Tag>, In<form::Text>, In<form::Tag>, Out<form::Om>> kAddBeamSectionSketch{11};
    // The index alone separates adding from getting, as both take two tags and write one OM tagged
    // object.
    static constexpr OfObject kAddIdealizedBeam{12}, kGetIdealizedBeam{13};
    static constexpr int kSlots = 13;
};

// Unlike the manager, a beam is passed as an OM tagged object, so Forward gets self through
// SelfAsOMTaggedObject.
struct IdealizedBeam {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.IdealizedBeam", 0x661EC5A3};
    using Self = In<form::Om>;

    static constexpr Op<Self, Out<form::Tag>> kMaterial{1};
    // A null Java material reaches the host as tag 0, by way of TagOrNull.
    static constexpr Op<Self, In<form::Tag>> kSetMaterial{2};
    static constexpr Op<Self, Out<form::Om>> kSection{3};
    static constexpr Op<Self, In<form::Om>> kSetSection{4};
    static constexpr Op<Self, Out<form::Tag>> kCurve{5};
    static constexpr Op<Self, Out<form::Text>> kMeshCollectorPrefix{6};
    static constexpr Op<Self, In<form::Text>> kSetMeshCollectorPrefix{7};
    // ByForm has no overload for these four outputs, so Forward needs a Make that takes a
    // double[3], an int and two unsigned chars.
    static constexpr Op<Self, Out<form::Vector>, Out<form::Enum>, Out<form::Flag>, Out<form::Flag>>
        kGetOrientationByVector{8};
    // The vector and the enum are read before the interface is fetched, the flags converted after
    // it; a vector that cannot be read ends the call with nothing set.
    static constexpr Op<Self, In<form::Vector>, In<form::Enum>, In<form::Flag>, In<form::Flag>>
        kSetOrientationByVector{9};
    static constexpr Op<Self, Out<form::Point>> kOffsetStart{10};
    static constexpr Op<Self, In<form::Point>> kSetOffsetStart{11};
    static constexpr Op<Self, Out<form::Point>> kOffsetEnd{12};
    static constexpr Op<Self, In<form::Point>> kSetOffsetEnd{13};
    static constexpr DoubleRead kXoffsetStart{14};
    static constexpr DoublesWrite<1> kSetXOffsetStart{15};
    static constexpr DoubleRead kXoffsetEnd{16};
    static constexpr DoublesWrite<1> kSetXOffsetEnd{17};
    static constexpr int kSlots = 17;
};

struct IdealizedBeamCollection : Collection {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.IdealizedBeamCollection", 0x6A25090C};
};

}  // namespace velkor::contract
