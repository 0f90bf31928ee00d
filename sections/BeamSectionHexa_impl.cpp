/*
 * Native side of Java's BeamSectionHexa_impl: stateless getters and an edit, routed through
 * MainThreadEntry to the contract entry that the constant names.
 */
#include "velkor_cadcaeprep_BeamSectionHexa_impl.h"

#include "bridge/methods.hpp"
#include "velkor/contract/sections.hpp"

using namespace velkor::bridge;

using velkor::contract::BeamSectionHexa;

VELKOR_JNI(jdouble, BeamSectionHexa_1impl_ws)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionHexa, BeamSectionHexa::kWs>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionHexa_1impl_w)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionHexa, BeamSectionHexa::kW>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionHexa_1impl_h)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionHexa, BeamSectionHexa::kH>>(env, self);
}
// ws leads, ahead of w and h, so the argument order of the bar's edit does not carry over.
VELKOR_JNI(void, BeamSectionHexa_1impl_edit)(JNIEnv* env, jobject self, jdouble ws, jdouble w, jdouble h) {
    MainThreadEntry<Forward<BeamSectionHexa, BeamSectionHexa::kEdit>>(env, self, ws, w, h);
}
