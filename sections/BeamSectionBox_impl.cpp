#include "bridge/methods.hpp"

using namespace velkor::bridge;

namespace {
constexpr Interface kBox{"Velkor.CADCAEPrep.BeamSectionBox", 0x82446976};
using Box = Accessor<kBox>;
}  // namespace

VELKOR_JNI(jdouble, BeamSectionBox_1impl_w)(JNIEnv* env, jobject self) { return Framed<ReadDouble<Box, 1>>(env, self); }
VELKOR_JNI(jdouble, BeamSectionBox_1impl_h)(JNIEnv* env, jobject self) { return Framed<ReadDouble<Box, 2>>(env, self); }
VELKOR_JNI(jdouble, BeamSectionBox_1impl_ttb)(JNIEnv* env, jobject self) { return Framed<ReadDouble<Box, 3>>(env, self); }
VELKOR_JNI(jdouble, BeamSectionBox_1impl_tss)(JNIEnv* env, jobject self) { return Framed<ReadDouble<Box, 4>>(env, self); }
VELKOR_JNI(void, BeamSectionBox_1impl_edit)(JNIEnv* env, jobject self, jdouble a1, jdouble a2, jdouble a3, jdouble a4) {
    Framed<WriteDoubles<Box, 5, 4>>(env, self, a1, a2, a3, a4);
}
