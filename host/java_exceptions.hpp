// The Java exceptions the host layer raises; an exception already pending is
// kept as a suppressed exception of the new one, or cleared.
#pragma once

#include <jni.h>

#include <string>

#include "host/fault_site.hpp"

namespace velkor::host {

void ThrowVelk(JNIEnv* env, int code, const std::string& message);
void ThrowFault(JNIEnv* env, const FaultReport& report);
void ThrowNew(JNIEnv* env, const char* class_name, const std::string& message);

}  // namespace velkor::host
