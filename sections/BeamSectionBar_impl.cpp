/*
 * Gives Java's BeamSectionBar_impl its native methods. Each passes its arguments unchanged to
 * MainThreadEntry, and the template constant picks the contract entry. The _1 in the exported
 * names is JNI's escape for an underscore.
 */
#include "velkor_cadcaeprep_BeamSectionBar_impl.h"

#include "bridge/methods.hpp"
#include "velkor/contract/sections.hpp"

using namespace velkor::bridge;

using velkor::contract::BeamSectionBar;

VELKOR_JNI(jdouble, BeamSectionBar_1impl_w)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionBar, BeamSectionBar::kW>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionBar_1impl_h)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<BeamSectionBar, BeamSectionBar::kH>>(env, self);
}
VELKOR_JNI(void, BeamSectionBar_1impl_edit)(JNIEnv* env, jobject self, jdouble w, jdouble h) {
    MainThreadEntry<Forward<BeamSectionBar, BeamSectionBar::kEdit>>(env, self, w, h);
}
