// The Java exceptions the host layer raises; an exception already pending is
// kept as a suppressed exception of the new one, or cleared.
#pragma once

#include <jni.h>

#include <string>

namespace velkor::host {

void ThrowVelk(JNIEnv* env, int code, const std::string& message);
void ThrowFault(JNIEnv* env, int signal, const std::string& message);
void ThrowNew(JNIEnv* env, const char* class_name, const std::string& message);

}  // namespace velkor::host
