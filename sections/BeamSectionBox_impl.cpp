/*
 * Native side of Java's BeamSectionBox_impl: four getters and one edit, each a single call through
 * MainThreadEntry with no state kept here. The constant given to Forward decides which contract
 * entry runs.
 */
#include "velkor_cadcaeprep_BeamSectionBox_impl.h"

#include "bridge/methods.hpp"
#include "velkor/contract/sections.hpp"

using namespace velkor::bridge;

using velkor::contract::BeamSectionBox;

VELKOR_JNI(jdouble, BeamSectionBox_1impl_w)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionBox, BeamSectionBox::kW>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionBox_1impl_h)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionBox, BeamSectionBox::kH>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionBox_1impl_ttb)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionBox, BeamSectionBox::kTtb>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionBox_1impl_tss)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionBox, BeamSectionBox::kTss>>(env, self);
}
// All four values are jdouble, so a swapped pair still compiles; the order w, h, ttb, tss must
// match kEdit.
VELKOR_JNI(void, BeamSectionBox_1impl_edit)(JNIEnv* env, jobject self, jdouble w, jdouble h, jdouble ttb, jdouble tss) {
    MainThreadEntry<Forward<BeamSectionBox, BeamSectionBox::kEdit>>(env, self, w, h, ttb, tss);
}
