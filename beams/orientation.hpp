// Orientation by vector, read back: the operation's four outputs become one
// Java record, built field by field. Set from separate arguments, it needs
// nothing beyond its slot.
#pragma once

#include "bridge/methods.hpp"

namespace velkor::bridge {

inline constexpr char kOrientationRecordClass[] = "velkor/cadcaeprep/IdealizedBeam$OrientationByVectorData";

struct OrientationRecord {
    // The record exists before the vector, and every field ID is looked up on
    // the record's own class; a failed lookup drops the record.
    static jobject Of(JNIEnv* env, jobject, const double (&vector)[3], int axis, unsigned char flipy,
                      unsigned char flipz) {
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
};

}  // namespace velkor::bridge
