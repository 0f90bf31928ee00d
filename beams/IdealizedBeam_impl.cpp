/*
 * Entry points for the properties of one idealized beam: material, section, curve, mesh collector
 * prefix, orientation and end offsets. Getters and setters alike pass through MainThreadEntry with
 * a slot of the Beam contract, and the beam is identified by self alone. The curve can be read but
 * has no setter here.
 */
#include "velkor_cadcaeprep_IdealizedBeam_impl.h"

#include "beams/orientation.hpp"
#include "velkor/contract/beams.hpp"
#include "bridge/methods.hpp"

using namespace velkor::bridge;

using Beam = velkor::contract::IdealizedBeam;

VELKOR_JNI(jobject, IdealizedBeam_1impl_material)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<Beam, Beam::kMaterial>>(env, self);
}
// The method returns void, so a failure can reach the Java caller only as an exception.
VELKOR_JNI(void, IdealizedBeam_1impl_setMaterial)(JNIEnv* env, jobject self, jobject material) {
    MainThreadEntry<Forward<Beam, Beam::kSetMaterial>>(env, self, material);
}
VELKOR_JNI(jobject, IdealizedBeam_1impl_section)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<Beam, Beam::kSection>>(env, self);
}
VELKOR_JNI(void, IdealizedBeam_1impl_setSection)(JNIEnv* env, jobject self, jobject section) {
    MainThreadEntry<Forward<Beam, Beam::kSetSection>>(env, self, section);
}
VELKOR_JNI(jobject, IdealizedBeam_1impl_curve)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<Beam, Beam::kCurve>>(env, self);
}
VELKOR_JNI(jstring, IdealizedBeam_1impl_meshCollectorPrefix)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<Beam, Beam::kMeshCollectorPrefix>>(env, self);
}
VELKOR_JNI(void, IdealizedBeam_1impl_setMeshCollectorPrefix)(JNIEnv* env, jobject self, jstring prefix) {
    MainThreadEntry<Forward<Beam, Beam::kSetMeshCollectorPrefix>>(env, self, prefix);
}
// OrientationRecord is the extra template argument because this slot has four outputs, the vector,
// the axis and two flips, and Java gets them as one object.
VELKOR_JNI(jobject, IdealizedBeam_1impl_getOrientationByVector)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<Beam, Beam::kGetOrientationByVector, OrientationRecord>>(env, self);
}
// The four values arrive separately, so no record type is needed. bench/native/calls.cpp repeats
// this parameter list by hand, and the two must change together.
VELKOR_JNI(void, IdealizedBeam_1impl_setOrientationByVector)(JNIEnv* env, jobject self, jobject vector, jobject axis,
    jboolean flipy, jboolean flipz) {
    MainThreadEntry<Forward<Beam, Beam::kSetOrientationByVector>>(env, self, vector, axis, flipy, flipz);
}
// The result is an object holding two coordinates, whereas xoffsetStart returns a single double.
VELKOR_JNI(jobject, IdealizedBeam_1impl_offsetStart)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<Beam, Beam::kOffsetStart>>(env, self);
}
VELKOR_JNI(void, IdealizedBeam_1impl_setOffsetStart)(JNIEnv* env, jobject self, jobject offset) {
    MainThreadEntry<Forward<Beam, Beam::kSetOffsetStart>>(env, self, offset);
}
VELKOR_JNI(jobject, IdealizedBeam_1impl_offsetEnd)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<Beam, Beam::kOffsetEnd>>(env, self);
}
VELKOR_JNI(void, IdealizedBeam_1impl_setOffsetEnd)(JNIEnv* env, jobject self, jobject offset) {
    MainThreadEntry<Forward<Beam, Beam::kSetOffsetEnd>>(env, self, offset);
}
// The getter's slot is spelled kXoffsetStart and the setter's kSetXOffsetStart, with a capital O;
// the pair for the end differs in the same way.
VELKOR_JNI(jdouble, IdealizedBeam_1impl_xoffsetStart)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<Beam, Beam::kXoffsetStart>>(env, self);
}
VELKOR_JNI(void, IdealizedBeam_1impl_setXOffsetStart)(JNIEnv* env, jobject self, jdouble offset) {
    MainThreadEntry<Forward<Beam, Beam::kSetXOffsetStart>>(env, self, offset);
}
VELKOR_JNI(jdouble, IdealizedBeam_1impl_xoffsetEnd)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<Beam, Beam::kXoffsetEnd>>(env, self);
}
VELKOR_JNI(void, IdealizedBeam_1impl_setXOffsetEnd)(JNIEnv* env, jobject self, jdouble offset) {
    MainThreadEntry<Forward<Beam, Beam::kSetXOffsetEnd>>(env, self, offset);
}
