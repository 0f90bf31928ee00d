// The two functions of unwind.h the host layer's stack walk names, over
// RtlCaptureStackBackTrace: each frame's return address, outwards from the
// caller.
#include <windows.h>

#include <unwind.h>

#include <cstdint>

// Not in Wine's headers; kernel32 exports it.
extern "C" __declspec(dllimport) USHORT WINAPI RtlCaptureStackBackTrace(ULONG skip, ULONG count, void** frames, ULONG* hash);

struct _Unwind_Context {
    std::uintptr_t ip;
};

extern "C" {

_Unwind_Reason_Code _Unwind_Backtrace(_Unwind_Trace_Fn callback, void* argument) {
    void* frames[62];
    const USHORT count = RtlCaptureStackBackTrace(1, 62, frames, nullptr);
    for (USHORT i = 0; i < count; ++i) {
        _Unwind_Context context{reinterpret_cast<std::uintptr_t>(frames[i])};
        if (callback(&context, argument) != _URC_NO_REASON) break;
    }
    return _URC_END_OF_STACK;
}

// Return addresses, never the faulting instruction itself.
uintptr_t _Unwind_GetIPInfo(_Unwind_Context* context, int* before) {
    *before = 0;
    return context->ip;
}

}  // extern "C"
