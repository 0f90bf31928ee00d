// Enumeration values and host booleans. The mapping of constants to values is
// the bridge's (ORVJni::ToEnum, ORVJni::GetEnumValue); none is held here.
#pragma once

#include "velkor/contract/host_services.hpp"

namespace velkor::bridge {

inline constexpr char kSectionTypeClass[] = "velkor/cadcaeprep/IBeamSection$Sectiontype";
inline constexpr char kOrientAxisClass[] = "velkor/cadcaeprep/OrientationByVector$OrientAxis";

inline unsigned char HostBoolean(jboolean flag) { return flag != 0 ? 1 : 0; }

}  // namespace velkor::bridge
