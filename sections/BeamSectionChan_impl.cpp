#include "velkor_cadcaeprep_BeamSectionChan_impl.h"

#include "bridge/contract/BeamSectionChan.hpp"
#include "bridge/methods.hpp"

using namespace velkor::bridge;

namespace {
struct BeamSectionChan : velkor::contract::BeamSectionChan {};  // local: see Accessor
}  // namespace

VELKOR_JNI(jdouble, BeamSectionChan_1impl_w)(JNIEnv* env, jobject self) {
    return MainThreadEntry<ReadDouble<BeamSectionChan, BeamSectionChan::kW>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionChan_1impl_h)(JNIEnv* env, jobject self) {
    return MainThreadEntry<ReadDouble<BeamSectionChan, BeamSectionChan::kH>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionChan_1impl_tw)(JNIEnv* env, jobject self) {
    return MainThreadEntry<ReadDouble<BeamSectionChan, BeamSectionChan::kTw>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionChan_1impl_tf)(JNIEnv* env, jobject self) {
    return MainThreadEntry<ReadDouble<BeamSectionChan, BeamSectionChan::kTf>>(env, self);
}
VELKOR_JNI(void, BeamSectionChan_1impl_edit)(JNIEnv* env, jobject self, jdouble w, jdouble h, jdouble tw, jdouble tf) {
    MainThreadEntry<WriteDoubles<BeamSectionChan, BeamSectionChan::kEdit, 4>>(env, self, w, h, tw, tf);
}
