#include "velkor_cadcaeprep_BeamSectionT_impl.h"

#include "bridge/contract/BeamSectionT.hpp"
#include "bridge/methods.hpp"

using namespace velkor::bridge;

namespace {
struct BeamSectionT : velkor::contract::BeamSectionT {};  // local: see Accessor
}  // namespace

VELKOR_JNI(jdouble, BeamSectionT_1impl_w)(JNIEnv* env, jobject self) {
    return MainThreadEntry<ReadDouble<BeamSectionT, BeamSectionT::kW>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionT_1impl_h)(JNIEnv* env, jobject self) {
    return MainThreadEntry<ReadDouble<BeamSectionT, BeamSectionT::kH>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionT_1impl_tf)(JNIEnv* env, jobject self) {
    return MainThreadEntry<ReadDouble<BeamSectionT, BeamSectionT::kTf>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionT_1impl_tw)(JNIEnv* env, jobject self) {
    return MainThreadEntry<ReadDouble<BeamSectionT, BeamSectionT::kTw>>(env, self);
}
VELKOR_JNI(void, BeamSectionT_1impl_edit)(JNIEnv* env, jobject self, jdouble w, jdouble h, jdouble tf, jdouble tw) {
    MainThreadEntry<WriteDoubles<BeamSectionT, BeamSectionT::kEdit, 4>>(env, self, w, h, tf, tw);
}
