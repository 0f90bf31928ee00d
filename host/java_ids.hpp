// Java classes, fields and methods the host layer uses, found once when the
// host starts, and the references it holds to Java objects.
#pragma once

#include <jni.h>
#include <jvmti.h>

namespace velkor::host {

struct Object;

struct JavaIds {
    jclass host_object;        // velkor.HostObject
    jfieldID tag;              // int tag
    jfieldID protocol;         // RemotingProtocol protocol
    jmethodID peer;            // RemotingProtocol.peer(int kind, int tag)
    jclass iterator_state;     // velkor.IteratorState
    jfieldID position;         // int position
    jfieldID current;          // Object current
    jclass enum_base;          // java.lang.Enum
    jmethodID ordinal;
    jclass velk_exception;     // velkor.VelkException(int, String)
    jmethodID velk_init;
    jclass fault_exception;    // velkor.NativeFaultException(int, String, String, long, String, long, String)
    jmethodID fault_init;
    jmethodID add_suppressed;  // Throwable.addSuppressed
    jvmtiEnv* jvmti;           // null when the JVM offers none
};

// Looks everything up; the class references stay for the life of the process
// (they are not counted among the global references held for calls).
bool InitJava(JNIEnv* env);
bool JavaReady();
const JavaIds& Java();

// Counted global references, for what crosses between threads.
jobject NewGlobal(JNIEnv* env, jobject object);
// A class held for the process (never counted as a global reference).
jclass Permanent(JNIEnv* env, const char* name);
void DeleteGlobal(JNIEnv* env, jobject object);
// After a Java call made for another thread: its pending exception (then
// cleared) into failure, else a non-null value into result, as counted
// global references.
void KeepOutcome(JNIEnv* env, jobject value, jobject& result, jobject& failure);
// On the calling thread: throws a kept failure there and lets it go.
void ThrowKept(JNIEnv* env, jobject failure);

// The Java object for a host object, made or found by the remoting protocol.
jobject PeerOf(JNIEnv* env, jobject protocol, const Object& object);
jobject PeerOf(JNIEnv* env, jobject protocol, int kind_code, unsigned tag);

}  // namespace velkor::host
