// What the Java native method behind a deferred call takes and returns, and
// the JNI names of the library's native methods, built and read.
#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace velkor::host {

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

// A native method of the library's classes by its Java names: the interface
// ("IdealizedBeam", whose class is IdealizedBeam_impl) and the method
// ("setOffsetStart"); both empty when it is not known.
struct NativeMethod {
    std::string interface_name;
    std::string method;
    std::string ClassName() const;  // "velkor/cadcaeprep/IdealizedBeam_impl"
};
// The one whose exported function is the nearest on this thread's stack above
// caller, a return address into the library.
NativeMethod NativeMethodOnStack(const void* caller);
// The one learnt for a thunk (MethodOfThunk).
NativeMethod NativeMethodOfThunk(const void* thunk);

// JNI's short name of a native method, from the class's internal name
// ("velkor/cadcaeprep/BeamSectionBar_impl") and the method's name, both in
// modified UTF-8.
std::string JniShortName(std::string_view class_name, std::string_view method);

}  // namespace velkor::host
