#include "bridge/methods.hpp"

using namespace velkor::bridge;

namespace {
constexpr Interface kRod{"Velkor.CADCAEPrep.BeamSectionRod", 0xAAE92819};
using Rod = Accessor<kRod>;
}  // namespace

VELKOR_JNI(jdouble, BeamSectionRod_1impl_r)(JNIEnv* env, jobject self) { return Framed<ReadDouble<Rod, 1>>(env, self); }
VELKOR_JNI(void, BeamSectionRod_1impl_edit)(JNIEnv* env, jobject self, jdouble a1) {
    Framed<WriteDoubles<Rod, 2, 1>>(env, self, a1);
}
