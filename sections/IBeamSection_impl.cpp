/*
 * Native side of Java's IBeamSection_impl, forwarding two reads through MainThreadEntry.
 */
#include "velkor_cadcaeprep_IBeamSection_impl.h"

#include "bridge/methods.hpp"
#include "velkor/contract/sections.hpp"

using namespace velkor::bridge;

using velkor::contract::IBeamSection;

VELKOR_JNI(jstring, IBeamSection_1impl_name)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<IBeamSection, IBeamSection::kName>>(env, self);
}
// Forward gets a third argument here, AsEnum, because the result is an enum.
VELKOR_JNI(jobject, IBeamSection_1impl_type)(JNIEnv* env, jobject self) {
    return MainThreadEntry<Forward<IBeamSection, IBeamSection::kType, AsEnum<kSectionTypeClass>>>(env, self);
}
