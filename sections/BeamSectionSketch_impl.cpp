#include "bridge/methods.hpp"

using namespace velkor::bridge;

namespace {
constexpr Interface kSketch{"Velkor.CADCAEPrep.BeamSectionSketch", 0x2BC55185};
using Sketch = Accessor<kSketch>;
}  // namespace

VELKOR_JNI(jobject, BeamSectionSketch_1impl_sketch)(JNIEnv* env, jobject self) { return Framed<ReadTag<Sketch, 1>>(env, self); }
VELKOR_JNI(void, BeamSectionSketch_1impl_edit)(JNIEnv* env, jobject self, jobject sketch) { Framed<WriteTag<Sketch, 2>>(env, self, sketch); }
VELKOR_JNI(jobject, BeamSectionSketch_1impl_originBoundingBoxCenterOffset)(JNIEnv* env, jobject self) {
    return Framed<ReadPoint<Sketch, 3>>(env, self);
}
