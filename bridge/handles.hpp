// Host handles in and out: tags and OM tagged objects.
#pragma once

#include "velkor/contract/host_services.hpp"

namespace velkor::bridge {

// Self of every section and beam class.
inline void* SelfAsOMTaggedObject(JNIEnv* env, jobject self) {
    return Velkor::ORVJni::GetOMTaggedObjectOfObject(env, self);
}

// Self of the beam manager, which the host knows by its tag.
inline unsigned int SelfAsTag(JNIEnv* env, jobject self) {
    return Velkor::ORVJni::GetTagOfObject(env, self);
}

inline unsigned int TagOrNull(JNIEnv* env, jobject object) {
    if (object == nullptr) return 0;
    return Velkor::ORVJni::GetTagOfObject(env, object);
}

// Null is handed on: what it means is the bridge's to say.
inline void* ObjectAsOMTaggedObject(JNIEnv* env, jobject object) {
    return Velkor::ORVJni::GetOMTaggedObjectOfObject(env, object);
}

inline jobject JavaObjectForTag(JNIEnv* env, jobject self, unsigned int tag) {
    jobject protocol = Velkor::ORVJni::GetRemotingProtocol(env, self);
    jobject object = Velkor::ORVJni::GetObjectOfTag(env, protocol, static_cast<int>(tag));
    if (env->ExceptionCheck()) return nullptr;
    return object;
}

inline jobject JavaObjectForOMTaggedObject(JNIEnv* env, jobject self, const void* handle) {
    jobject protocol = Velkor::ORVJni::GetRemotingProtocol(env, self);
    jobject object = Velkor::ORVJni::GetObjectOfOMTaggedObject(env, protocol, handle);
    if (env->ExceptionCheck()) return nullptr;
    return object;
}

}  // namespace velkor::bridge
