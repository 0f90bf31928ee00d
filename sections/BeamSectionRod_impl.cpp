#include "velkor_cadcaeprep_BeamSectionRod_impl.h"

#include "bridge/contract/BeamSectionRod.hpp"
#include "bridge/methods.hpp"

using namespace velkor::bridge;

namespace {
struct BeamSectionRod : velkor::contract::BeamSectionRod {};  // local: see Accessor
}  // namespace

VELKOR_JNI(jdouble, BeamSectionRod_1impl_r)(JNIEnv* env, jobject self) {
    return MainThreadEntry<ReadDouble<BeamSectionRod, BeamSectionRod::kR>>(env, self);
}
VELKOR_JNI(void, BeamSectionRod_1impl_edit)(JNIEnv* env, jobject self, jdouble r) {
    MainThreadEntry<WriteDoubles<BeamSectionRod, BeamSectionRod::kEdit, 1>>(env, self, r);
}
