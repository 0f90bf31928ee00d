// The fault guard around every exported native method.
//
// Linux has no structured exceptions, so a native fault is met by a signal
// handler and a jump back to the innermost guard of the faulting thread
// (sigsetjmp without the mask, which the guard restores itself). A thrown C++
// exception is met by a catch in the guard. Both are offered to the host's
// filter, ORV_wnt_jni_exception, which decides.
//
// Throwing from the signal handler instead would need -fnon-call-exceptions
// in every frame between the fault and the guard, host code included, and
// ends in std::terminate where that is missing; the jump does not.
#pragma once

#include "bridge/host_services.hpp"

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
// that a fault, which skips destructors, still frees it.
int HoldText(TEXT_s* text);
void UnholdText(int slot);

}  // namespace velkor::bridge
