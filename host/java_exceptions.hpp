// The Java exceptions the host layer leaves pending. The layer fails in three
// ways, each with its verb: it refuses with a status (status::Refuse from an
// operation, RefuseService from an ORVJni service), throws a Java exception
// (Throw...), or reports a fault (ReportFault).
#pragma once

#include <jni.h>

#include <string>

#include "host/fault_site.hpp"

namespace velkor::host {

// velkor.VelkException for a status (IllegalStateException before the start,
// and for 1201 after the stop); an exception already pending becomes its
// suppressed exception.
void ThrowVelk(JNIEnv* env, int code, const std::string& message);
// A JDK exception by class name; an exception already pending is cleared.
void ThrowJava(JNIEnv* env, const char* class_name, const std::string& message);
// velkor.NativeFaultException for a fault or a foreign C++ exception taken
// by a guard, naming the operation and the code it was in; an exception
// already pending becomes its suppressed exception.
void ReportFault(JNIEnv* env, const FaultReport& report);

}  // namespace velkor::host
