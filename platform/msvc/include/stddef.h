// max_align_t, which MSVC's headers define (as double) and Wine's stddef.h does not.
#pragma once
#include_next <stddef.h>
#if !defined(_VELKOR_MAX_ALIGN_T) && (defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L))
#define _VELKOR_MAX_ALIGN_T
typedef double max_align_t;
#endif
