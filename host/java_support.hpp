// Java classes, fields and methods the host layer uses, found once when the
// host starts, and the small JNI helpers built on them.
#pragma once

#include <jni.h>
#include <jvmti.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "host/fault_site.hpp"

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

jstring NewJavaString(JNIEnv* env, std::string_view utf8);

// The Java object for a host object, made or found by the remoting protocol.
jobject PeerOf(JNIEnv* env, jobject protocol, const Object& object);
jobject PeerOf(JNIEnv* env, jobject protocol, int kind_code, unsigned tag);

// Raise the layer's exceptions; an exception already pending is kept as a
// suppressed exception of the new one.
void ThrowVelk(JNIEnv* env, int code, const std::string& message);
void ThrowFault(JNIEnv* env, const FaultReport& report);
void ThrowNew(JNIEnv* env, const char* class_name, const std::string& message);

// What the Java native method behind a deferred call takes and returns.
// `caller` is the return address in the library's code that called
// RunAsDeferred. The first time for a thunk, the exported function that made
// the call is found on this thread's stack, and its Java method among the
// natives of self's class and superclasses; only a shape found that way is
// kept. A result of kUnknown, with the reason in `why`, when it cannot be
// established: nothing is kept then. `method` names the Java method for stall
// reports ("velkor.cadcaeprep.Class.name"), for the life of the process.
enum class ResultKind { kUnknown, kPrimitive, kObject };
struct CallShape {
    ResultKind result = ResultKind::kUnknown;
    unsigned arguments = 0;       // after self
    std::uint32_t references = 0;  // bit i: argument i is a reference
};
// More arguments than this, or a descriptor that cannot be read, and the
// shape is not known.
constexpr unsigned kMostArguments = 16;
CallShape ShapeOfDeferredCall(JNIEnv* env, const void* thunk, const void* caller, jobject self, std::string& why,
                              const char*& method);

// The Java method ("velkor.cadcaeprep.Class.name") of a thunk whose kind was
// learnt and kept, null for any other.
const char* MethodOfThunk(const void* thunk);

// JNI's short name of a native method, from the class's internal name
// ("velkor/cadcaeprep/BeamSectionBar_impl") and the method's name, both in
// modified UTF-8.
std::string JniShortName(std::string_view class_name, std::string_view method);

// The constants of the enum class that FindClass gives the caller for
// class_path, kept per class for the process; null with nothing pending when
// the class is missing or no enum.
jobjectArray EnumConstants(JNIEnv* env, const char* class_path);

}  // namespace velkor::host
