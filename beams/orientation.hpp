// Orientation by vector: read back as one record built field by field, set
// from separate arguments.
#pragma once

#include "bridge/methods.hpp"

namespace velkor::bridge {

inline constexpr char kOrientationRecordClass[] = "velkor/cadcaeprep/IdealizedBeam$OrientationByVectorData";

template <class Contract, typename Contract::Slot Slot>
jobject GetOrientationByVector(JNIEnv* env, jobject self) {
    void* interface = Accessor<Contract>::Fetch(env);
    if (interface == nullptr) return nullptr;
    auto read = SlotOf<Operation<void*, double*, int*, unsigned char*, unsigned char*>>(interface, Slot);
    double vector[3];
    int axis;
    unsigned char flipy;
    unsigned char flipz;
    if (Failed(env, read(interface, SelfAsOMTaggedObject(env, self), vector, &axis, &flipy, &flipz))) return nullptr;

    // The record exists before the vector, and every field ID is looked up on
    // the record's own class; a failed lookup drops the record.
    const NewRecord record = MakeRecord(env, kOrientationRecordClass);
    if (record.object == nullptr) return nullptr;
    jobject orientvect = NewVector3d(env, vector);
    if (orientvect == nullptr) return nullptr;
    jfieldID field = env->GetFieldID(record.type, "orientvect", "Lvelkor/Vector3d;");
    if (field == nullptr) return nullptr;
    env->SetObjectField(record.object, field, orientvect);
    jobject orientaxis = Velkor::ORVJni::ToEnum(env, kOrientAxisClass, axis);
    field = env->GetFieldID(record.type, "orientaxis", "Lvelkor/cadcaeprep/OrientationByVector$OrientAxis;");
    if (field == nullptr) return nullptr;
    env->SetObjectField(record.object, field, orientaxis);
    field = env->GetFieldID(record.type, "flipy", "Z");
    if (field == nullptr) return nullptr;
    env->SetBooleanField(record.object, field, flipy);
    field = env->GetFieldID(record.type, "flipz", "Z");
    if (field == nullptr) return nullptr;
    env->SetBooleanField(record.object, field, flipz);
    return record.object;
}

template <class Contract, typename Contract::Slot Slot>
void SetOrientationByVector(JNIEnv* env, jobject self, jobject orientvect, jobject orientaxis, jboolean flipy,
                            jboolean flipz) {
    double vector[3];
    if (!ReadVector3d(env, orientvect, vector)) return;
    const int axis = Velkor::ORVJni::GetEnumValue(env, orientaxis);
    void* interface = Accessor<Contract>::Fetch(env);
    if (interface == nullptr) return;
    auto write = SlotOf<Operation<void*, const double*, int, unsigned char, unsigned char>>(interface, Slot);
    Failed(env, write(interface, SelfAsOMTaggedObject(env, self), vector, axis, HostBoolean(flipy), HostBoolean(flipz)));
}

}  // namespace velkor::bridge
