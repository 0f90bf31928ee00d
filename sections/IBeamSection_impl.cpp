#include "bridge/methods.hpp"

using namespace velkor::bridge;

namespace {
constexpr Interface kSection{"Velkor.CADCAEPrep.IBeamSection", 0x3AC8344A};
using Section = Accessor<kSection>;
}  // namespace

VELKOR_JNI(jstring, IBeamSection_1impl_name)(JNIEnv* env, jobject self) { return Framed<ReadText<Section, 1>>(env, self); }
VELKOR_JNI(jobject, IBeamSection_1impl_type)(JNIEnv* env, jobject self) {
    return Framed<ReadEnum<Section, 2, kSectionTypeClass>>(env, self);
}
