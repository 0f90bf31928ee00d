// Hand-written forwarders: the same host calls as the library's framed
// methods, in the same order, with nothing else. They are the floor that the
// library's instruction counts are compared with. Only h defers; the others
// are measured on the main thread alone.
#pragma once

#include <jni.h>

extern "C" {
jdouble Forward_h(JNIEnv* env, jobject self);
jobject Forward_addBeamSectionRod(JNIEnv* env, jobject self, jstring name, jdouble a1);
jobject Forward_offsetStart(JNIEnv* env, jobject self);
void Forward_setOrientationByVector(JNIEnv* env, jobject self, jobject orientvect, jobject orientaxis, jboolean flipy,
                                    jboolean flipz);
// Forward_h inside the cheapest guard that meets the library's fault rules.
jdouble Forward_h_MinimalGuard(JNIEnv* env, jobject self);
}
