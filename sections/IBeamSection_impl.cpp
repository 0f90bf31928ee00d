#include "velkor_cadcaeprep_IBeamSection_impl.h"

#include "bridge/contract/IBeamSection.hpp"
#include "bridge/methods.hpp"

using namespace velkor::bridge;

namespace {
struct IBeamSection : velkor::contract::IBeamSection {};  // local: see Accessor
}  // namespace

VELKOR_JNI(jstring, IBeamSection_1impl_name)(JNIEnv* env, jobject self) {
    return MainThreadEntry<ReadText<IBeamSection, IBeamSection::kName>>(env, self);
}
VELKOR_JNI(jobject, IBeamSection_1impl_type)(JNIEnv* env, jobject self) {
    return MainThreadEntry<ReadEnum<IBeamSection, IBeamSection::kType, kSectionTypeClass>>(env, self);
}
