#include "bridge/methods.hpp"

using namespace velkor::bridge;

namespace {
constexpr Interface kL{"Velkor.CADCAEPrep.BeamSectionL", 0x4AF46441};
using L = Accessor<kL>;
}  // namespace

VELKOR_JNI(jdouble, BeamSectionL_1impl_lv)(JNIEnv* env, jobject self) { return Framed<ReadDouble<L, 1>>(env, self); }
VELKOR_JNI(jdouble, BeamSectionL_1impl_lh)(JNIEnv* env, jobject self) { return Framed<ReadDouble<L, 2>>(env, self); }
VELKOR_JNI(jdouble, BeamSectionL_1impl_th)(JNIEnv* env, jobject self) { return Framed<ReadDouble<L, 3>>(env, self); }
VELKOR_JNI(jdouble, BeamSectionL_1impl_tv)(JNIEnv* env, jobject self) { return Framed<ReadDouble<L, 4>>(env, self); }
VELKOR_JNI(void, BeamSectionL_1impl_edit)(JNIEnv* env, jobject self, jdouble a1, jdouble a2, jdouble a3, jdouble a4) {
    Framed<WriteDoubles<L, 5, 4>>(env, self, a1, a2, a3, a4);
}
