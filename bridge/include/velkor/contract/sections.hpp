// The section interfaces: the ten shapes, any section, and the collection.
#pragma once

#include "velkor/contract/interface.hpp"

namespace velkor::contract {

// A parametric shape: its dimensions read one by one, then written together.
struct BeamSectionBar {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionBar", 0xEDC33D02};
    static constexpr DoubleRead kW{1}, kH{2};
    static constexpr DoublesWrite<2> kEdit{3};
    static constexpr int kSlots = 3;
};

struct BeamSectionBox {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionBox", 0x82446976};
    static constexpr DoubleRead kW{1}, kH{2}, kTtb{3}, kTss{4};
    static constexpr DoublesWrite<4> kEdit{5};
    static constexpr int kSlots = 5;
};

struct BeamSectionChan {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionChan", 0xEA686A7D};
    static constexpr DoubleRead kW{1}, kH{2}, kTw{3}, kTf{4};
    static constexpr DoublesWrite<4> kEdit{5};
    static constexpr int kSlots = 5;
};

struct BeamSectionHexa {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionHexa", 0x168854CD};
    static constexpr DoubleRead kWs{1}, kW{2}, kH{3};
    static constexpr DoublesWrite<3> kEdit{4};
    static constexpr int kSlots = 4;
};

struct BeamSectionI {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionI", 0xA4558EE0};
    static constexpr DoubleRead kH{1}, kWbf{2}, kWtf{3}, kTw{4}, kTbf{5}, kTtf{6};
    static constexpr DoublesWrite<6> kEdit{7};
    static constexpr int kSlots = 7;
};

struct BeamSectionL {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionL", 0x4AF46441};
    static constexpr DoubleRead kLv{1}, kLh{2}, kTh{3}, kTv{4};
    static constexpr DoublesWrite<4> kEdit{5};
    static constexpr int kSlots = 5;
};

struct BeamSectionRod {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionRod", 0xAAE92819};
    static constexpr DoubleRead kR{1};
    static constexpr DoublesWrite<1> kEdit{2};
    static constexpr int kSlots = 2;
};

struct BeamSectionT {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionT", 0x84E06399};
    static constexpr DoubleRead kW{1}, kH{2}, kTf{3}, kTw{4};
    static constexpr DoublesWrite<4> kEdit{5};
    static constexpr int kSlots = 5;
};

struct BeamSectionTube {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionTube", 0x9BF83FCB};
    static constexpr DoubleRead kRo{1}, kRi{2};
    static constexpr DoublesWrite<2> kEdit{3};
    static constexpr int kSlots = 3;
};

struct BeamSectionSketch {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionSketch", 0x2BC55185};
    static constexpr Op<In<form::Om>, Out<form::Tag>> kSketch{1};
    static constexpr Op<In<form::Om>, In<form::Tag>> kEdit{2};
    static constexpr Op<In<form::Om>, Out<form::Point>> kOriginBoundingBoxCenterOffset{3};
    static constexpr int kSlots = 3;
};

// Any section, whatever its shape.
struct IBeamSection {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.IBeamSection", 0x3AC8344A};
    static constexpr Op<In<form::Om>, Out<form::Text>> kName{1};
    static constexpr Op<In<form::Om>, Out<form::Enum>> kType{2};
    static constexpr int kSlots = 2;
};

// Gives the collection's iterator function rather than a status.
struct IBeamSectionCollection {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.IBeamSectionCollection", 0x5F29089F};
    static constexpr Slot<IteratorFunction(void* object)> kFindNext{1};
    static constexpr int kSlots = 1;
};

}  // namespace velkor::contract
