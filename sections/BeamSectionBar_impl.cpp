#include "bridge/methods.hpp"

using namespace velkor::bridge;

namespace {
constexpr Interface kBar{"Velkor.CADCAEPrep.BeamSectionBar", 0xEDC33D02};
using Bar = Accessor<kBar>;
}  // namespace

VELKOR_JNI(jdouble, BeamSectionBar_1impl_w)(JNIEnv* env, jobject self) { return Framed<ReadDouble<Bar, 1>>(env, self); }
VELKOR_JNI(jdouble, BeamSectionBar_1impl_h)(JNIEnv* env, jobject self) { return Framed<ReadDouble<Bar, 2>>(env, self); }
VELKOR_JNI(void, BeamSectionBar_1impl_edit)(JNIEnv* env, jobject self, jdouble w, jdouble h) {
    Framed<WriteDoubles<Bar, 3, 2>>(env, self, w, h);
}
