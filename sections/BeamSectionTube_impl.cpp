#include "velkor_cadcaeprep_BeamSectionTube_impl.h"

#include "bridge/contract/BeamSectionTube.hpp"
#include "bridge/methods.hpp"

using namespace velkor::bridge;

namespace {
struct BeamSectionTube : velkor::contract::BeamSectionTube {};  // local: see Accessor
}  // namespace

VELKOR_JNI(jdouble, BeamSectionTube_1impl_ro)(JNIEnv* env, jobject self) {
    return MainThreadEntry<ReadDouble<BeamSectionTube, BeamSectionTube::kRo>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionTube_1impl_ri)(JNIEnv* env, jobject self) {
    return MainThreadEntry<ReadDouble<BeamSectionTube, BeamSectionTube::kRi>>(env, self);
}
VELKOR_JNI(void, BeamSectionTube_1impl_edit)(JNIEnv* env, jobject self, jdouble ro, jdouble ri) {
    MainThreadEntry<WriteDoubles<BeamSectionTube, BeamSectionTube::kEdit, 2>>(env, self, ro, ri);
}
