// _find_next runs on the calling thread, without deferral, but still inside
// the fault guard and the catch: a bridge exception or a fault escaping into
// the JVM would end the whole process.
#include "bridge/collections.hpp"

using namespace velkor::bridge;

namespace {
constexpr Interface kSections{"Velkor.CADCAEPrep.IBeamSectionCollection", 0x5F29089F};
using Sections = Accessor<kSections>;
}  // namespace

VELKOR_JNI(jobject, IBeamSectionCollection_1impl__1find_1next)(JNIEnv* env, jobject self, jobject argument) {
    return OnCallingThread<FindNext<Sections>>(env, self, argument);
}
