#include "bridge/methods.hpp"

using namespace velkor::bridge;

namespace {
constexpr Interface kI{"Velkor.CADCAEPrep.BeamSectionI", 0xA4558EE0};
using I = Accessor<kI>;
}  // namespace

VELKOR_JNI(jdouble, BeamSectionI_1impl_h)(JNIEnv* env, jobject self) { return Framed<ReadDouble<I, 1>>(env, self); }
VELKOR_JNI(jdouble, BeamSectionI_1impl_wbf)(JNIEnv* env, jobject self) { return Framed<ReadDouble<I, 2>>(env, self); }
VELKOR_JNI(jdouble, BeamSectionI_1impl_wtf)(JNIEnv* env, jobject self) { return Framed<ReadDouble<I, 3>>(env, self); }
VELKOR_JNI(jdouble, BeamSectionI_1impl_tw)(JNIEnv* env, jobject self) { return Framed<ReadDouble<I, 4>>(env, self); }
VELKOR_JNI(jdouble, BeamSectionI_1impl_tbf)(JNIEnv* env, jobject self) { return Framed<ReadDouble<I, 5>>(env, self); }
VELKOR_JNI(jdouble, BeamSectionI_1impl_ttf)(JNIEnv* env, jobject self) { return Framed<ReadDouble<I, 6>>(env, self); }
VELKOR_JNI(void, BeamSectionI_1impl_edit)(JNIEnv* env, jobject self, jdouble a1, jdouble a2, jdouble a3, jdouble a4, jdouble a5, jdouble a6) {
    Framed<WriteDoubles<I, 7, 6>>(env, self, a1, a2, a3, a4, a5, a6);
}
