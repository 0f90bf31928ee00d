/*
 * Native side of Java's BeamSectionSketch_impl, where objects rather than numbers cross the
 * bridge, through the same MainThreadEntry and Forward pair.
 */
#include "velkor_cadcaeprep_BeamSectionSketch_impl.h"

#include "bridge/methods.hpp"
#include "velkor/contract/sections.hpp"

using namespace velkor::bridge;

using velkor::contract::BeamSectionSketch;

VELKOR_JNI(jobject, BeamSectionSketch_1impl_sketch)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionSketch, BeamSectionSketch::kSketch>>(env, self);
}
// sketch arrives as a JNI local reference, good for this call and thread; keeping it longer would
// need a global one.
VELKOR_JNI(void, BeamSectionSketch_1impl_edit)(JNIEnv* env, jobject self, jobject sketch) {
    MainThreadEntry<Forward<BeamSectionSketch, BeamSectionSketch::kEdit>>(env, self, sketch);
}
VELKOR_JNI(jobject, BeamSectionSketch_1impl_originBoundingBoxCenterOffset)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionSketch, BeamSectionSketch::kOriginBoundingBoxCenterOffset>>(env, self);
}
