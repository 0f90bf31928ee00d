// Wine's time.h has no struct timespec / timespec_get (the UCRT's has,
// and libc++'s threading support names them).  time_t is 64-bit here.
#pragma once
#include_next <time.h>
#ifndef _CRT_NO_TIME_T
#ifndef _VELKOR_TIMESPEC_DEFINED
#define _VELKOR_TIMESPEC_DEFINED
struct timespec { time_t tv_sec; long tv_nsec; };
#ifndef TIME_UTC
#define TIME_UTC 1
#endif
#ifdef __cplusplus
extern "C" {
#endif
_ACRTIMP int __cdecl _timespec64_get(struct timespec *, int);
static __inline int __cdecl timespec_get(struct timespec *ts, int base) { return _timespec64_get(ts, base); }
#ifdef __cplusplus
}
#endif
#endif
#endif
