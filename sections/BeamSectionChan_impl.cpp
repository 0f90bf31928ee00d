#include "bridge/methods.hpp"

using namespace velkor::bridge;

namespace {
constexpr Interface kChan{"Velkor.CADCAEPrep.BeamSectionChan", 0xEA686A7D};
using Chan = Accessor<kChan>;
}  // namespace

VELKOR_JNI(jdouble, BeamSectionChan_1impl_w)(JNIEnv* env, jobject self) { return Framed<ReadDouble<Chan, 1>>(env, self); }
VELKOR_JNI(jdouble, BeamSectionChan_1impl_h)(JNIEnv* env, jobject self) { return Framed<ReadDouble<Chan, 2>>(env, self); }
VELKOR_JNI(jdouble, BeamSectionChan_1impl_tw)(JNIEnv* env, jobject self) { return Framed<ReadDouble<Chan, 3>>(env, self); }
VELKOR_JNI(jdouble, BeamSectionChan_1impl_tf)(JNIEnv* env, jobject self) { return Framed<ReadDouble<Chan, 4>>(env, self); }
VELKOR_JNI(void, BeamSectionChan_1impl_edit)(JNIEnv* env, jobject self, jdouble a1, jdouble a2, jdouble a3, jdouble a4) {
    Framed<WriteDoubles<Chan, 5, 4>>(env, self, a1, a2, a3, a4);
}
