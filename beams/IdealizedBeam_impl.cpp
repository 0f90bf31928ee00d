#include "beams/orientation.hpp"
#include "bridge/methods.hpp"

using namespace velkor::bridge;

namespace {
constexpr Interface kBeam{"Velkor.CADCAEPrep.IdealizedBeam", 0x661EC5A3};
using Beam = Accessor<kBeam>;
}  // namespace

VELKOR_JNI(jobject, IdealizedBeam_1impl_material)(JNIEnv* env, jobject self) { return Framed<ReadTag<Beam, 1>>(env, self); }
VELKOR_JNI(void, IdealizedBeam_1impl_setMaterial)(JNIEnv* env, jobject self, jobject material) {
    Framed<WriteTag<Beam, 2>>(env, self, material);
}
VELKOR_JNI(jobject, IdealizedBeam_1impl_section)(JNIEnv* env, jobject self) { return Framed<ReadHandle<Beam, 3>>(env, self); }
VELKOR_JNI(void, IdealizedBeam_1impl_setSection)(JNIEnv* env, jobject self, jobject section) {
    Framed<WriteHandle<Beam, 4>>(env, self, section);
}
VELKOR_JNI(jobject, IdealizedBeam_1impl_curve)(JNIEnv* env, jobject self) { return Framed<ReadTag<Beam, 5>>(env, self); }
VELKOR_JNI(jstring, IdealizedBeam_1impl_meshCollectorPrefix)(JNIEnv* env, jobject self) {
    return Framed<ReadText<Beam, 6>>(env, self);
}
VELKOR_JNI(void, IdealizedBeam_1impl_setMeshCollectorPrefix)(JNIEnv* env, jobject self, jstring prefix) {
    Framed<WriteText<Beam, 7>>(env, self, prefix);
}
VELKOR_JNI(jobject, IdealizedBeam_1impl_getOrientationByVector)(JNIEnv* env, jobject self) {
    return Framed<GetOrientationByVector<Beam, 8>>(env, self);
}
VELKOR_JNI(void, IdealizedBeam_1impl_setOrientationByVector)(JNIEnv* env, jobject self, jobject orientvect,
                                                              jobject orientaxis, jboolean flipy, jboolean flipz) {
    Framed<SetOrientationByVector<Beam, 9>>(env, self, orientvect, orientaxis, flipy, flipz);
}
VELKOR_JNI(jobject, IdealizedBeam_1impl_offsetStart)(JNIEnv* env, jobject self) { return Framed<ReadPoint<Beam, 10>>(env, self); }
VELKOR_JNI(void, IdealizedBeam_1impl_setOffsetStart)(JNIEnv* env, jobject self, jobject offset) {
    Framed<WritePoint<Beam, 11>>(env, self, offset);
}
VELKOR_JNI(jobject, IdealizedBeam_1impl_offsetEnd)(JNIEnv* env, jobject self) { return Framed<ReadPoint<Beam, 12>>(env, self); }
VELKOR_JNI(void, IdealizedBeam_1impl_setOffsetEnd)(JNIEnv* env, jobject self, jobject offset) {
    Framed<WritePoint<Beam, 13>>(env, self, offset);
}
VELKOR_JNI(jdouble, IdealizedBeam_1impl_xoffsetStart)(JNIEnv* env, jobject self) { return Framed<ReadDouble<Beam, 14>>(env, self); }
VELKOR_JNI(void, IdealizedBeam_1impl_setXOffsetStart)(JNIEnv* env, jobject self, jdouble offset) {
    Framed<WriteDoubles<Beam, 15, 1>>(env, self, offset);
}
VELKOR_JNI(jdouble, IdealizedBeam_1impl_xoffsetEnd)(JNIEnv* env, jobject self) { return Framed<ReadDouble<Beam, 16>>(env, self); }
VELKOR_JNI(void, IdealizedBeam_1impl_setXOffsetEnd)(JNIEnv* env, jobject self, jdouble offset) {
    Framed<WriteDoubles<Beam, 17, 1>>(env, self, offset);
}
