/*
 * Native side of Java's BeamSectionL_impl, forwarding reads and edits through MainThreadEntry to
 * the contract entry that the constant selects.
 */
#include "velkor_cadcaeprep_BeamSectionL_impl.h"

#include "bridge/methods.hpp"
#include "velkor/contract/sections.hpp"

using namespace velkor::bridge;

using velkor::contract::BeamSectionL;

VELKOR_JNI(jdouble, BeamSectionL_1impl_lv)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionL, BeamSectionL::kLv>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionL_1impl_lh)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionL, BeamSectionL::kLh>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionL_1impl_th)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionL, BeamSectionL::kTh>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionL_1impl_tv)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionL, BeamSectionL::kTv>>(env, self);
}
// The pairs run in opposite order: lv before lh, but th before tv. Both are jdouble, so a mix-up
// would pass the compiler.
VELKOR_JNI(void, BeamSectionL_1impl_edit)(JNIEnv* env, jobject self, jdouble lv, jdouble lh, jdouble th, jdouble tv) {
    MainThreadEntry<Forward<BeamSectionL, BeamSectionL::kEdit>>(env, self, lv, lh, th, tv);
}
