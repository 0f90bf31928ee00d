// See IBeamSectionCollection_impl.cpp for why the walk is guarded.
#include "bridge/collections.hpp"

using namespace velkor::bridge;

namespace {
constexpr Interface kBeams{"Velkor.CADCAEPrep.IdealizedBeamCollection", 0x6A25090C};
using Beams = Accessor<kBeams>;
}  // namespace

VELKOR_JNI(jobject, IdealizedBeamCollection_1impl__1find_1next)(JNIEnv* env, jobject self, jobject argument) {
    return OnCallingThread<FindNext<Beams>>(env, self, argument);
}
