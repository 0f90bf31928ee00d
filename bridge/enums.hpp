// Enumeration values and host booleans.
#pragma once

#include "bridge/host_services.hpp"

namespace velkor::bridge {

inline constexpr char kSectionTypeClass[] = "velkor/cadcaeprep/IBeamSection$Sectiontype";
inline constexpr char kOrientAxisClass[] = "velkor/cadcaeprep/OrientationByVector$OrientAxis";

// The mapping of constants to values is the bridge's; none is held here.
inline jobject ToEnum(JNIEnv* env, const char* class_path, int value) {
    return Velkor::ORVJni::ToEnum(env, class_path, value);
}

inline int GetEnumValue(JNIEnv* env, jobject constant) {
    return Velkor::ORVJni::GetEnumValue(env, constant);
}

inline unsigned char HostBoolean(jboolean flag) { return flag != 0 ? 1 : 0; }

}  // namespace velkor::bridge
