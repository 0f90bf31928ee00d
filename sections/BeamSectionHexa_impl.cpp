#include "bridge/methods.hpp"

using namespace velkor::bridge;

namespace {
constexpr Interface kHexa{"Velkor.CADCAEPrep.BeamSectionHexa", 0x168854CD};
using Hexa = Accessor<kHexa>;
}  // namespace

VELKOR_JNI(jdouble, BeamSectionHexa_1impl_ws)(JNIEnv* env, jobject self) { return Framed<ReadDouble<Hexa, 1>>(env, self); }
VELKOR_JNI(jdouble, BeamSectionHexa_1impl_w)(JNIEnv* env, jobject self) { return Framed<ReadDouble<Hexa, 2>>(env, self); }
VELKOR_JNI(jdouble, BeamSectionHexa_1impl_h)(JNIEnv* env, jobject self) { return Framed<ReadDouble<Hexa, 3>>(env, self); }
VELKOR_JNI(void, BeamSectionHexa_1impl_edit)(JNIEnv* env, jobject self, jdouble a1, jdouble a2, jdouble a3) {
    Framed<WriteDoubles<Hexa, 4, 3>>(env, self, a1, a2, a3);
}
