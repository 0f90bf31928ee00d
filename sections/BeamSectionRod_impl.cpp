/*
 * Native side of Java's BeamSectionRod_impl: one getter and a one-value edit, both forwarded
 * through MainThreadEntry to the contract class.
 */
#include "velkor_cadcaeprep_BeamSectionRod_impl.h"

#include "bridge/methods.hpp"
#include "velkor/contract/sections.hpp"

using namespace velkor::bridge;

using velkor::contract::BeamSectionRod;

VELKOR_JNI(jdouble, BeamSectionRod_1impl_r)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionRod, BeamSectionRod::kR>>(env, self);
}
VELKOR_JNI(void, BeamSectionRod_1impl_edit)(JNIEnv* env, jobject self, jdouble r) {
    MainThreadEntry<Forward<BeamSectionRod, BeamSectionRod::kEdit>>(env, self, r);
}
