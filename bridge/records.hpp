// Small Java value records: velkor/Point2d and velkor/Vector3d. Classes and
// constructors are looked up on every call; nothing is cached.
#pragma once

#include <cstddef>

#include "velkor/contract/host_services.hpp"

namespace velkor::bridge {

inline constexpr char kPoint2dClass[] = "velkor/Point2d";
inline constexpr char kVector3dClass[] = "velkor/Vector3d";
inline constexpr const char* kFieldNames[] = {"x", "y", "z"};

struct NewRecord {
    jclass type;
    jobject object;  // null when any step failed; its exception is pending
};

// A new object of a class with a constructor without arguments.
inline NewRecord MakeRecord(JNIEnv* env, const char* class_path) {
    jclass type = env->FindClass(class_path);
    if (type == nullptr) return {nullptr, nullptr};
    jmethodID constructor = env->GetMethodID(type, "<init>", "()V");
    if (constructor == nullptr) return {type, nullptr};
    return {type, env->NewObject(type, constructor)};
}

template <std::size_t N>
jobject NewDoubles(JNIEnv* env, const char* class_path, const double (&values)[N]) {
    jobject record = MakeRecord(env, class_path).object;
    if (record == nullptr) return nullptr;
    for (std::size_t i = 0; i < N; ++i) {
        Velkor::ORVJni::SetDoubleStructElem(env, record, kFieldNames[i], values[i]);
        if (env->ExceptionCheck()) return nullptr;
    }
    return record;
}

// False: a field could not be read and its exception is pending.
template <std::size_t N>
bool ReadDoubles(JNIEnv* env, jobject record, double (&values)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        values[i] = Velkor::ORVJni::GetDoubleStructElem(env, record, kFieldNames[i]);
        if (env->ExceptionCheck()) return false;
    }
    return true;
}

inline jobject NewPoint2d(JNIEnv* env, const double (&xy)[2]) { return NewDoubles(env, kPoint2dClass, xy); }
inline jobject NewVector3d(JNIEnv* env, const double (&xyz)[3]) { return NewDoubles(env, kVector3dClass, xyz); }

}  // namespace velkor::bridge
