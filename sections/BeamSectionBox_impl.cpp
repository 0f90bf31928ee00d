#include "velkor_cadcaeprep_BeamSectionBox_impl.h"

#include "bridge/contract/BeamSectionBox.hpp"
#include "bridge/methods.hpp"

using namespace velkor::bridge;

namespace {
struct BeamSectionBox : velkor::contract::BeamSectionBox {};  // local: see Accessor
}  // namespace

VELKOR_JNI(jdouble, BeamSectionBox_1impl_w)(JNIEnv* env, jobject self) {
    return MainThreadEntry<ReadDouble<BeamSectionBox, BeamSectionBox::kW>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionBox_1impl_h)(JNIEnv* env, jobject self) {
    return MainThreadEntry<ReadDouble<BeamSectionBox, BeamSectionBox::kH>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionBox_1impl_ttb)(JNIEnv* env, jobject self) {
    return MainThreadEntry<ReadDouble<BeamSectionBox, BeamSectionBox::kTtb>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionBox_1impl_tss)(JNIEnv* env, jobject self) {
    return MainThreadEntry<ReadDouble<BeamSectionBox, BeamSectionBox::kTss>>(env, self);
}
VELKOR_JNI(void, BeamSectionBox_1impl_edit)(JNIEnv* env, jobject self, jdouble w, jdouble h, jdouble ttb, jdouble tss) {
    MainThreadEntry<WriteDoubles<BeamSectionBox, BeamSectionBox::kEdit, 4>>(env, self, w, h, ttb, tss);
}
