// _find_next runs on the calling thread, without deferral, but still inside
// the fault guard and the catch: a bridge exception or a fault escaping into
// the JVM would end the whole process.
#include "velkor_cadcaeprep_IBeamSectionCollection_impl.h"

#include "bridge/collections.hpp"
#include "velkor/contract/sections.hpp"

using namespace velkor::bridge;

using velkor::contract::IBeamSectionCollection;

VELKOR_JNI(jobject, IBeamSectionCollection_1impl__1find_1next)(JNIEnv* env, jobject self, jobject cursor) {
    return CallingThreadEntry<FindNext<IBeamSectionCollection, IBeamSectionCollection::kFindNext>>(env, self, cursor);
}
