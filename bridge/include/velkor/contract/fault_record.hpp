// What the fault guard hands to ORV_wnt_jni_exception: the platform's own
// description of a fault.
#pragma once

#if defined(_WIN32)
#include "velkor/contract/fault_record_windows.hpp"
#else
#include "velkor/contract/fault_record_posix.hpp"
#endif
