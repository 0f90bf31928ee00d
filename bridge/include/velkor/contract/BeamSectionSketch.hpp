/*
 * Describes the sketch section's table: the shape is an object passed by tag, read at slot 1 and
 * replaced at slot 2, while slot 3 gives a point.
 */
#pragma once

#include "velkor/contract/interface.hpp"

namespace velkor::contract {

struct BeamSectionSketch {
    static constexpr Interface kInterface{"Velkor.CADCAEPrep.BeamSectionSketch", 0x2BC55185};
    static constexpr Op<1, In<form::Om>, Out<form::Tag>> kSketch{};
    static constexpr Op<2, In<form::Om>, In<form::Tag>> kEdit{};
    static constexpr Op<3, In<form::Om>, Out<form::Point>> kOriginBoundingBoxCenterOffset{};
    static constexpr int kSlots = 3;
};

}  // namespace velkor::contract
