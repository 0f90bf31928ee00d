// The section interfaces: the ten shapes, any section, and the collection.
#pragma once

#include "velkor/contract/interface.hpp"

namespace velkor::contract {

// N must equal the number of reads: Parametric<2> puts kEdit at slot 3, so a third read added
// without raising N would share that slot.
struct BeamSectionBar : Parametric<2> {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionBar", 0xEDC33D02};
    static constexpr DoubleRead kW{1}, kH{2};
};

struct BeamSectionBox : Parametric<4> {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionBox", 0x82446976};
    static constexpr DoubleRead kW{1}, kH{2}, kTtb{3}, kTss{4};
};

struct BeamSectionChan : Parametric<4> {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionChan", 0xEA686A7D};
    static constexpr DoubleRead kW{1}, kH{2}, kTw{3}, kTf{4};
};

// kW is at slot 2 here but at 1 in the bar, box, channel and T, so indices cannot be carried from
// one shape to another.
struct BeamSectionHexa : Parametric<3> {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionHexa", 0x168854CD};
    static constexpr DoubleRead kWs{1}, kW{2}, kH{3};
};

struct BeamSectionI : Parametric<6> {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionI", 0xA4558EE0};
    static constexpr DoubleRead kH{1}, kWbf{2}, kWtf{3}, kTw{4}, kTbf{5}, kTtf{6};
};

// The suffixes change order between the pairs: v then h at slots 1 and 2, h then v at slots 3 and
// 4.
struct BeamSectionL : Parametric<4> {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionL", 0x4AF46441};
    static constexpr DoubleRead kLv{1}, kLh{2}, kTh{3}, kTv{4};
};

struct BeamSectionRod : Parametric<1> {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionRod", 0xAAE92819};
    static constexpr DoubleRead kR{1};
};

struct BeamSectionT : Parametric<4> {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionT", 0x84E06399};
    static constexpr DoubleRead kW{1}, kH{2}, kTf{3}, kTw{4};
};

struct BeamSectionTube : Parametric<2> {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionTube", 0x9BF83FCB};
    static constexpr DoubleRead kRo{1}, kRi{2};
};

// Not a Parametric, since its edit takes a tag instead of doubles and sits at slot 2, before the
// last read; kSlots is therefore set by hand.
struct BeamSectionSketch {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionSketch", 0x2BC55185};
    static constexpr Op<In<form::Om>, Out<form::Tag>> kSketch{1};
    static constexpr Op<In<form::Om>, In<form::Tag>> kEdit{2};
    // One output pointer covers both doubles: Storage makes a double[2], which ByForm turns into a
    // Java point through NewPoint2d.
    static constexpr Op<In<form::Om>, Out<form::Point>> kOriginBoundingBoxCenterOffset{3};
    static constexpr int kSlots = 3;
};

// Any section, whatever its shape.
struct IBeamSection {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.IBeamSection", 0x3AC8344A};
    static constexpr Op<In<form::Om>, Out<form::Text>> kName{1};
    // The int needs the class path of a Java enum to become a constant, so Forward has to be given
    // AsEnum here.
    static constexpr Op<In<form::Om>, Out<form::Enum>> kType{2};
    static constexpr int kSlots = 2;
};

// Slot 1 lists no parameter forms, so ForwarderOf does not match it and Forward cannot serve the
// walk.
struct IBeamSectionCollection : Collection {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.IBeamSectionCollection", 0x5F29089F};
};

}  // namespace velkor::contract
