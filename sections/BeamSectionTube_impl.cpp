#include "bridge/methods.hpp"

using namespace velkor::bridge;

namespace {
constexpr Interface kTube{"Velkor.CADCAEPrep.BeamSectionTube", 0x9BF83FCB};
using Tube = Accessor<kTube>;
}  // namespace

VELKOR_JNI(jdouble, BeamSectionTube_1impl_ro)(JNIEnv* env, jobject self) { return Framed<ReadDouble<Tube, 1>>(env, self); }
VELKOR_JNI(jdouble, BeamSectionTube_1impl_ri)(JNIEnv* env, jobject self) { return Framed<ReadDouble<Tube, 2>>(env, self); }
VELKOR_JNI(void, BeamSectionTube_1impl_edit)(JNIEnv* env, jobject self, jdouble a1, jdouble a2) {
    Framed<WriteDoubles<Tube, 3, 2>>(env, self, a1, a2);
}
