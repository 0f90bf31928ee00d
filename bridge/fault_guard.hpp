// The fault guard around every exported native method: native faults and
// C++ exceptions other than the bridge's own that leave the method body are
// offered to the host's filter, ORV_wnt_jni_exception, which decides. How a
// fault is met is the platform's (fault_guard.cpp in posix/ or windows/).
#pragma once

#include <exception>

#include "bridge/host_services.hpp"

#if !defined(_WIN32)
#include "bridge/posix/guard_thread.hpp"
#endif

namespace velkor::bridge {

using GuardedCall = void (*)(void* call);

// Runs call(context) inside a guard. Returns false when a fault or a foreign
// exception was taken: the handler has run and the caller returns its zero value.
bool RunGuarded(JNIEnv* env, GuardedCall call, void* context);

template <class F>
bool RunGuarded(JNIEnv* env, F& body) {
    return RunGuarded(env, [](void* f) { (*static_cast<F*>(f))(); }, &body);
}

// A held host text is registered with the innermost guard of its thread, so
// that a fault, which skips destructors, still frees it. Null when it could
// not be registered; UnholdText ignores that slot. Inline on Linux
// (guard_thread.hpp).
using TextSlot = TEXT_s**;
#if defined(_WIN32)
TextSlot HoldText(TEXT_s* text);
void UnholdText(TextSlot slot);
inline int UncaughtExceptions() { return std::uncaught_exceptions(); }
#endif

}  // namespace velkor::bridge
