// The constants of the Java enums the host converts by ordinal.
#pragma once

#include <jni.h>

namespace velkor::host {

// The constants of the enum class that FindClass gives the caller for
// class_path, kept per class for the process; null with nothing pending when
// the class is missing or no enum.
jobjectArray EnumConstants(JNIEnv* env, const char* class_path);

}  // namespace velkor::host
