#include "velkor_cadcaeprep_BeamSectionBar_impl.h"

#include "bridge/contract/BeamSectionBar.hpp"
#include "bridge/methods.hpp"

using namespace velkor::bridge;

namespace {
struct BeamSectionBar : velkor::contract::BeamSectionBar {};  // local: see Accessor
}  // namespace

VELKOR_JNI(jdouble, BeamSectionBar_1impl_w)(JNIEnv* env, jobject self) {
    return MainThreadEntry<ReadDouble<BeamSectionBar, BeamSectionBar::kW>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionBar_1impl_h)(JNIEnv* env, jobject self) {
    return MainThreadEntry<ReadDouble<BeamSectionBar, BeamSectionBar::kH>>(env, self);
}
VELKOR_JNI(void, BeamSectionBar_1impl_edit)(JNIEnv* env, jobject self, jdouble w, jdouble h) {
    MainThreadEntry<WriteDoubles<BeamSectionBar, BeamSectionBar::kEdit, 2>>(env, self, w, h);
}
