#include "beams/manager.hpp"

using namespace velkor::bridge;

namespace {
constexpr Interface kManager{"Velkor.CADCAEPrep.IdealizedBeamManager", 0xA04394FB};
using Manager = Accessor<kManager>;
}  // namespace

VELKOR_JNI(jobject, IdealizedBeamManager_1impl_getSection)(JNIEnv* env, jobject self, jstring name) {
    return Framed<Named<Manager, 1, 0>>(env, self, name);
}
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_addBeamSectionRod)(JNIEnv* env, jobject self, jstring name, jdouble a1) {
    return Framed<Named<Manager, 2, 1>>(env, self, name, a1);
}
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_addBeamSectionBox)(JNIEnv* env, jobject self, jstring name, jdouble a1,
                                                                   jdouble a2, jdouble a3, jdouble a4) {
    return Framed<Named<Manager, 3, 4>>(env, self, name, a1, a2, a3, a4);
}
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_addBeamSectionChan)(JNIEnv* env, jobject self, jstring name, jdouble a1,
                                                                    jdouble a2, jdouble a3, jdouble a4) {
    return Framed<Named<Manager, 4, 4>>(env, self, name, a1, a2, a3, a4);
}
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_addBeamSectionHexa)(JNIEnv* env, jobject self, jstring name, jdouble a1,
                                                                    jdouble a2, jdouble a3) {
    return Framed<Named<Manager, 5, 3>>(env, self, name, a1, a2, a3);
}
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_addBeamSectionT)(JNIEnv* env, jobject self, jstring name, jdouble a1,
                                                                 jdouble a2, jdouble a3, jdouble a4) {
    return Framed<Named<Manager, 6, 4>>(env, self, name, a1, a2, a3, a4);
}
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_addBeamSectionBar)(JNIEnv* env, jobject self, jstring name, jdouble a1,
                                                                   jdouble a2) {
    return Framed<Named<Manager, 7, 2>>(env, self, name, a1, a2);
}
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_addBeamSectionI)(JNIEnv* env, jobject self, jstring name, jdouble a1,
                                                                 jdouble a2, jdouble a3, jdouble a4, jdouble a5, jdouble a6) {
    return Framed<Named<Manager, 8, 6>>(env, self, name, a1, a2, a3, a4, a5, a6);
}
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_addBeamSectionL)(JNIEnv* env, jobject self, jstring name, jdouble a1,
                                                                 jdouble a2, jdouble a3, jdouble a4) {
    return Framed<Named<Manager, 9, 4>>(env, self, name, a1, a2, a3, a4);
}
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_addBeamSectionTube)(JNIEnv* env, jobject self, jstring name, jdouble a1,
                                                                    jdouble a2) {
    return Framed<Named<Manager, 10, 2>>(env, self, name, a1, a2);
}
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_addBeamSectionSketch)(JNIEnv* env, jobject self, jstring name,
                                                                      jobject sketch) {
    return Framed<NamedWithObject<Manager, 11>>(env, self, name, sketch);
}
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_addIdealizedBeam)(JNIEnv* env, jobject self, jobject object) {
    return Framed<ForObject<Manager, 12>>(env, self, object);
}
VELKOR_JNI(jobject, IdealizedBeamManager_1impl_getIdealizedBeam)(JNIEnv* env, jobject self, jobject object) {
    return Framed<ForObject<Manager, 13>>(env, self, object);
}
