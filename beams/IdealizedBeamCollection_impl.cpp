// See sections/IBeamSectionCollection_impl.cpp for why the walk is guarded.
#include "velkor_cadcaeprep_IdealizedBeamCollection_impl.h"

#include "bridge/collections.hpp"
#include "velkor/contract/beams.hpp"

using namespace velkor::bridge;

using velkor::contract::IdealizedBeamCollection;

// In a JNI name _1 stands for an underscore, so this binds to _find_next of
// IdealizedBeamCollection_impl. The cursor is passed on as it came.
VELKOR_JNI(jobject, IdealizedBeamCollection_1impl__1find_1next)(JNIEnv* env, jobject self, jobject cursor) {
    return CallingThreadEntry<FindNext<IdealizedBeamCollection, IdealizedBeamCollection::kFindNext>>(env, self, cursor);
}
