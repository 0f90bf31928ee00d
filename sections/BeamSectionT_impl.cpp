#include "bridge/methods.hpp"

using namespace velkor::bridge;

namespace {
constexpr Interface kT{"Velkor.CADCAEPrep.BeamSectionT", 0x84E06399};
using T = Accessor<kT>;
}  // namespace

VELKOR_JNI(jdouble, BeamSectionT_1impl_w)(JNIEnv* env, jobject self) { return Framed<ReadDouble<T, 1>>(env, self); }
VELKOR_JNI(jdouble, BeamSectionT_1impl_h)(JNIEnv* env, jobject self) { return Framed<ReadDouble<T, 2>>(env, self); }
VELKOR_JNI(jdouble, BeamSectionT_1impl_tf)(JNIEnv* env, jobject self) { return Framed<ReadDouble<T, 3>>(env, self); }
VELKOR_JNI(jdouble, BeamSectionT_1impl_tw)(JNIEnv* env, jobject self) { return Framed<ReadDouble<T, 4>>(env, self); }
VELKOR_JNI(void, BeamSectionT_1impl_edit)(JNIEnv* env, jobject self, jdouble a1, jdouble a2, jdouble a3, jdouble a4) {
    Framed<WriteDoubles<T, 5, 4>>(env, self, a1, a2, a3, a4);
}
