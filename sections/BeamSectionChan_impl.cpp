/*
 * Native side of Java's BeamSectionChan_impl, with no logic or state of its own. Every call goes
 * through MainThreadEntry, and the Forward constant selects the contract entry, for reads and for
 * edit alike.
 */
#include "velkor_cadcaeprep_BeamSectionChan_impl.h"

#include "bridge/methods.hpp"
#include "velkor/contract/sections.hpp"

using namespace velkor::bridge;

using velkor::contract::BeamSectionChan;

VELKOR_JNI(jdouble, BeamSectionChan_1impl_w)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionChan, BeamSectionChan::kW>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionChan_1impl_h)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionChan, BeamSectionChan::kH>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionChan_1impl_tw)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionChan, BeamSectionChan::kTw>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionChan_1impl_tf)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionChan, BeamSectionChan::kTf>>(env, self);
}
// tw comes before tf here, while the edit of BeamSectionT takes tf first; the compiler can't tell
// them apart.
VELKOR_JNI(void, BeamSectionChan_1impl_edit)(JNIEnv* env, jobject self, jdouble w, jdouble h, jdouble tw, jdouble tf) {
    MainThreadEntry<Forward<BeamSectionChan, BeamSectionChan::kEdit>>(env, self, w, h, tw, tf);
}
