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

#include <setjmp.h>
#include <signal.h>

#include "bridge/host_services.hpp"

namespace velkor::bridge {

namespace detail {

inline constexpr int kHeldTexts = 4;

struct GuardRecord {
    sigjmp_buf jump;
    GuardRecord* outer;
    JNIEnv* env;
    sigset_t mask_at_fault;
    TEXT_s* texts[kHeldTexts];
    int held;
};

// The innermost guard of this thread. Initial-exec: the signal handler reads
// it, and a dlopen'ed library's default TLS model may allocate on first
// access, which a signal handler must not do.
extern __thread GuardRecord* innermost_guard __attribute__((tls_model("initial-exec")));

}  // namespace detail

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
inline int HoldText(TEXT_s* text) {
    detail::GuardRecord* guard = detail::innermost_guard;
    if (guard == nullptr || guard->held == detail::kHeldTexts) return -1;
    guard->texts[guard->held] = text;
    return guard->held++;
}

inline void UnholdText(int slot) {
    detail::GuardRecord* guard = detail::innermost_guard;
    if (guard == nullptr || slot < 0) return;
    guard->texts[slot] = nullptr;
    while (guard->held > 0 && guard->texts[guard->held - 1] == nullptr) --guard->held;
}

}  // namespace velkor::bridge
