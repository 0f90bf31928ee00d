/*
 * Native side of Java's BeamSectionI_impl. Six getters each read one value, and edit sends all six
 * in one call; both kinds pass through MainThreadEntry to the contract entry chosen at compile
 * time.
 */
#include "velkor_cadcaeprep_BeamSectionI_impl.h"

#include "bridge/methods.hpp"
#include "velkor/contract/sections.hpp"

using namespace velkor::bridge;

using velkor::contract::BeamSectionI;

VELKOR_JNI(jdouble, BeamSectionI_1impl_h)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionI, BeamSectionI::kH>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionI_1impl_wbf)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionI, BeamSectionI::kWbf>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionI_1impl_wtf)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionI, BeamSectionI::kWtf>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionI_1impl_tw)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionI, BeamSectionI::kTw>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionI_1impl_tbf)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionI, BeamSectionI::kTbf>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionI_1impl_ttf)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionI, BeamSectionI::kTtf>>(env, self);
}
// The order is h, wbf, wtf, tw, tbf, ttf, with h first, unlike the sections that start with w. Six
// jdouble arguments give no type check against a swap.
VELKOR_JNI(void, BeamSectionI_1impl_edit)(JNIEnv* env, jobject self, jdouble h, jdouble wbf, jdouble wtf, jdouble tw,
    jdouble tbf, jdouble ttf) {
    MainThreadEntry<Forward<BeamSectionI, BeamSectionI::kEdit>>(env, self, h, wbf, wtf, tw, tbf, ttf);
}
