// A null argument is the caller's mistake, not a refusal of the host: it is
// raised as java.lang.NullPointerException naming the method and the
// parameter, as Objects.requireNonNull would in a Java method.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>

#include "velkor/compiler.hpp"

namespace velkor::host {

// What kind of argument was null; a refusal with status::kNullArgument carries
// it as its message until ThrowVelkException names the parameter.
inline constexpr std::string_view kNullText = "text";
inline constexpr std::string_view kNullEnum = "enum";
inline constexpr std::string_view kNullRecord = "record";
inline constexpr std::string_view kNullObject = "object";

inline bool IsNullArgumentKind(std::string_view message) {
    return message == kNullText || message == kNullEnum || message == kNullRecord || message == kNullObject;
}

// The thunk of the deferred call the host main thread runs, null between
// calls: the re-entered exported function is not always a frame of its own
// there, so the method is then told by its thunk.
extern VELKOR_TLS_INITIAL_EXEC thread_local const void* t_deferred_thunk;

// "IdealizedBeamManager.addBeamSectionBar: name must not be null", for the
// native method whose exported function is on the stack above caller (a
// return address into the library) and its parameter of that kind. Only on the
// way to an exception: it walks the stack and asks reflection.
std::string NullArgumentMessage(JNIEnv* env, const void* caller, std::string_view kind);

}  // namespace velkor::host
