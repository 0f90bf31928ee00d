// Controls of the null host: the least a host can do behind the library, so
// that what is counted in a benchmark is the library's own work.
#pragma once

#include <jni.h>

#define NULL_HOST_API extern "C" __attribute__((visibility("default")))

// Whether the calling thread counts as the host's main thread.
NULL_HOST_API void NullHost_SetMainThread(bool is_main);

// How RunAsDeferred reaches the main thread.
enum NullHostDeferral { kDeferInline = 0, kDeferToServer = 1 };
NULL_HOST_API void NullHost_SetDeferral(int deferral);
// The server thread of kDeferToServer spins on one slot: no allocation, no
// system call, so whatever a deferred call allocates is the library's.
NULL_HOST_API void NullHost_StartServer();
NULL_HOST_API void NullHost_StopServer();

// A JNIEnv with just the functions the library's conversions call.
NULL_HOST_API JNIEnv* NullHost_Env();

// Failures the library raised, for the benchmark's sanity checks.
NULL_HOST_API long NullHost_Raised();
