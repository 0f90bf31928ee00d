/*
 * Native side of Java's BeamSectionT_impl, forwarding reads and edits through MainThreadEntry to
 * the contract entry that the constant selects.
 */
#include "velkor_cadcaeprep_BeamSectionT_impl.h"

#include "bridge/methods.hpp"
#include "velkor/contract/sections.hpp"

using namespace velkor::bridge;

using velkor::contract::BeamSectionT;

VELKOR_JNI(jdouble, BeamSectionT_1impl_w)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionT, BeamSectionT::kW>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionT_1impl_h)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionT, BeamSectionT::kH>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionT_1impl_tf)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionT, BeamSectionT::kTf>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionT_1impl_tw)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionT, BeamSectionT::kTw>>(env, self);
}
// tf comes before tw, the reverse of BeamSectionChan's edit; copying a call from there would swap
// two values without a compile error.
VELKOR_JNI(void, BeamSectionT_1impl_edit)(JNIEnv* env, jobject self, jdouble w, jdouble h, jdouble tf, jdouble tw) {
    MainThreadEntry<Forward<BeamSectionT, BeamSectionT::kEdit>>(env, self, w, h, tf, tw);
}
