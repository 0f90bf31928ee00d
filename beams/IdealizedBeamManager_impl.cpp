/*
 * Entry points through which Java's IdealizedBeamManager_impl finds or adds beam sections by name,
 * and adds or finds the idealized beam of a curve. Each body names one slot of the Manager
 * contract as a template argument and hands its own arguments, in order, to MainThreadEntry. No
 * state is kept and nothing is converted here, so the choice of slot and the argument order are
 * what an edit can break.
 */
#include "velkor_cadcaeprep_IdealizedBeamManager_impl.h"

#include "velkor/contract/beams.hpp"
#include "bridge/methods.hpp"

using namespace velkor::bridge;

using Manager = velkor::contract::IdealizedBeamManager;

VELKOR_JNI(jobject, IdealizedBeamManager_1impl_getSection)(JNIEnv* env, jobject self, jstring name) {
    return MainThreadEntry<Forward<Manager, Manager::kGetSection>>(env, self, name);
}
// bench/native/calls.cpp declares this symbol by hand and calls it with r = 0.25. C linkage
// carries no parameter types, so a changed parameter list here would still link there.
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_addBeamSectionRod)(JNIEnv* env, jobject self, jstring name, jdouble r) {
    return MainThreadEntry<Forward<Manager, Manager::kAddBeamSectionRod>>(env, self, name, r);
}
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_addBeamSectionBox)(JNIEnv* env, jobject self, jstring name, jdouble w,
    jdouble h, jdouble ttb, jdouble tss) {
    return MainThreadEntry<Forward<Manager, Manager::kAddBeamSectionBox>>(env, self, name, w, h, ttb, tss);
}
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_addBeamSectionChan)(JNIEnv* env, jobject self, jstring name, jdouble w,
    jdouble h, jdouble tw, jdouble tf) {
    return MainThreadEntry<Forward<Manager, Manager::kAddBeamSectionChan>>(env, self, name, w, h, tw, tf);
}
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_addBeamSectionHexa)(JNIEnv* env, jobject self, jstring name, jdouble ws,
    jdouble w, jdouble h) {
    return MainThreadEntry<Forward<Manager, Manager::kAddBeamSectionHexa>>(env, self, name, ws, w, h);
}
// tf goes before tw here, while addBeamSectionChan takes tw before tf. All are jdouble, so a swap
// still compiles.
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_addBeamSectionT)(JNIEnv* env, jobject self, jstring name, jdouble w,
    jdouble h, jdouble tf, jdouble tw) {
    return MainThreadEntry<Forward<Manager, Manager::kAddBeamSectionT>>(env, self, name, w, h, tf, tw);
}
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_addBeamSectionBar)(JNIEnv* env, jobject self, jstring name, jdouble w,
    jdouble h) {
    return MainThreadEntry<Forward<Manager, Manager::kAddBeamSectionBar>>(env, self, name, w, h);
}
// h comes first, unlike in Box, Chan and Bar: 10, 4, 5 means h = 10, wbf = 4, wtf = 5.
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_addBeamSectionI)(JNIEnv* env, jobject self, jstring name, jdouble h,
    jdouble wbf, jdouble wtf, jdouble tw, jdouble tbf, jdouble ttf) {
    return MainThreadEntry<Forward<Manager, Manager::kAddBeamSectionI>>(env, self, name, h, wbf, wtf, tw, tbf, ttf);
}
// The two pairs run in opposite order, lv, lh and then th, tv; making them match would exchange th
// and tv.
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_addBeamSectionL)(JNIEnv* env, jobject self, jstring name, jdouble lv,
    jdouble lh, jdouble th, jdouble tv) {
    return MainThreadEntry<Forward<Manager, Manager::kAddBeamSectionL>>(env, self, name, lv, lh, th, tv);
}
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_addBeamSectionTube)(JNIEnv* env, jobject self, jstring name, jdouble ro,
    jdouble ri) {
    return MainThreadEntry<Forward<Manager, Manager::kAddBeamSectionTube>>(env, self, name, ro, ri);
}
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_addBeamSectionSketch)(JNIEnv* env, jobject self, jstring name,
    jobject sketch) {
    return MainThreadEntry<Forward<Manager, Manager::kAddBeamSectionSketch>>(env, self, name, sketch);
}
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_addIdealizedBeam)(JNIEnv* env, jobject self, jobject curve) {
    return MainThreadEntry<Forward<Manager, Manager::kAddIdealizedBeam>>(env, self, curve);
}
// The signature equals that of addIdealizedBeam, so the slot constant alone separates finding from
// adding.
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_getIdealizedBeam)(JNIEnv* env, jobject self, jobject curve) {
    return MainThreadEntry<Forward<Manager, Manager::kGetIdealizedBeam>>(env, self, curve);
}
