/*
 * Native side of Java's BeamSectionTube_impl: two getters and an edit, forwarded through
 * MainThreadEntry to the contract class.
 */
#include "velkor_cadcaeprep_BeamSectionTube_impl.h"

#include "bridge/methods.hpp"
#include "velkor/contract/sections.hpp"

using namespace velkor::bridge;

using velkor::contract::BeamSectionTube;

VELKOR_JNI(jdouble, BeamSectionTube_1impl_ro)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionTube, BeamSectionTube::kRo>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionTube_1impl_ri)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionTube, BeamSectionTube::kRi>>(env, self);
}
// ro goes first and ri second; nothing here compares the two values.
VELKOR_JNI(void, BeamSectionTube_1impl_edit)(JNIEnv* env, jobject self, jdouble ro, jdouble ri) {
    MainThreadEntry<Forward<BeamSectionTube, BeamSectionTube::kEdit>>(env, self, ro, ri);
}
