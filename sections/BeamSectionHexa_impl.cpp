#include "velkor_cadcaeprep_BeamSectionHexa_impl.h"

#include "bridge/contract/BeamSectionHexa.hpp"
#include "bridge/methods.hpp"

using namespace velkor::bridge;

namespace {
struct BeamSectionHexa : velkor::contract::BeamSectionHexa {};  // local: see Accessor
}  // namespace

VELKOR_JNI(jdouble, BeamSectionHexa_1impl_ws)(JNIEnv* env, jobject self) {
    return MainThreadEntry<ReadDouble<BeamSectionHexa, BeamSectionHexa::kWs>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionHexa_1impl_w)(JNIEnv* env, jobject self) {
    return MainThreadEntry<ReadDouble<BeamSectionHexa, BeamSectionHexa::kW>>(env, self);
}
VELKOR_JNI(jdouble, BeamSectionHexa_1impl_h)(JNIEnv* env, jobject self) {
    return MainThreadEntry<ReadDouble<BeamSectionHexa, BeamSectionHexa::kH>>(env, self);
}
VELKOR_JNI(void, BeamSectionHexa_1impl_edit)(JNIEnv* env, jobject self, jdouble ws, jdouble w, jdouble h) {
    MainThreadEntry<WriteDoubles<BeamSectionHexa, BeamSectionHexa::kEdit, 3>>(env, self, ws, w, h);
}
