// What Microsoft's intrin.h declares and Wine's does not: the intrinsics the
// host layer names.
#pragma once
#include_next <intrin.h>
#ifdef __cplusplus
extern "C" {
#endif
void *_ReturnAddress(void);
__declspec(noreturn) void __ud2(void);
#pragma intrinsic(_ReturnAddress, __ud2)
#ifdef __cplusplus
}
#endif
