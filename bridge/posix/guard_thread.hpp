// The guard's per-thread state on Linux, whatever the mechanism, in a header
// so that holding a text and the exported function's entry into the guard
// are inline.
#pragma once

#include <jni.h>
#include <cxxabi.h>

#include <exception>
#include <type_traits>

#include "bridge/held_texts.hpp"

// The C++ runtime's per-thread exception record, which cxxabi.h leaves
// opaque; this is libsupc++'s layout for table-based unwinding: the
// innermost caught exception (each links to the next) and the count of
// exceptions in flight. A jump out of a catch block or out of a destructor
// run by unwinding leaves both as they were at the fault.
struct __cxxabiv1::__cxa_eh_globals {
    void* caughtExceptions;
    unsigned int uncaughtExceptions;
};

namespace velkor::bridge::detail {

// A guard's record on its thread's stack of guards; what else it holds is
// the mechanism's (guard_mechanism.hpp).
struct GuardRecord;

// Initial-exec: the signal handler reads it, and a dlopen'ed library's
// default TLS model may allocate on first access, which a signal handler must
// not do. One block, so that a guard reaches all of it through one address.
// Its assembly name is the entry's.
struct ThreadGuards {
    GuardRecord* innermost = nullptr;
    // The runtime's record, found by the thread's first guard: reaching it
    // is an out-of-line call through libstdc++'s dynamic TLS.
    abi::__cxa_eh_globals* exceptions = nullptr;
    // Set while this thread offers a fault to the JVM: with libjsig the JVM
    // chains the fault back to this handler, which must not offer it again.
    bool offering = false;
    // Where a text that could not be registered is held.
    TEXT_s* spare_text = nullptr;
};

extern constinit thread_local ThreadGuards t_guards __asm__("velkor_guard_thread")
    __attribute__((tls_model("initial-exec")));

// Ends the innermost guard early, for an exception that leaves its body.
inline void LeaveGuard();

// Offers an exception that left a guarded body to the filter, from the body's
// catch: rethrows it when the filter declines, else runs the handler.
void GuardThrown(JNIEnv* env);

// The guard's catch around a body, the same for every form of the guard:
// thread cancellation finishes unwinding, anything else goes to the filter,
// and the body's zero value when the handler ran.
template <class R, class F>
__attribute__((always_inline)) inline R CatchingForeign(JNIEnv* env, F body) {
    try {
        return body();
    } catch (abi::__forced_unwind&) {
        LeaveGuard();
        throw;
    } catch (...) {
        GuardThrown(env);
        return Zero<R>();
    }
}

// Shared by the mechanisms (fault_guard.cpp).
// The thread's exception state as the guard's entry found it.
void RestoreExceptions(const GuardRecord& guard);
// The handler's last step, outside the guard: whatever it throws is dropped.
void RaiseFault(JNIEnv* env);
// A held text freed after a fault: whatever FreeText throws is dropped.
void FreeTextQuietly(TEXT_s* text);
// Sends a fault that the filter gave to the handler back to the guard.
void TakeFault(GuardRecord& guard, void* context);

}  // namespace velkor::bridge::detail

// Every thread passes here before its first guarded body runs: installs the
// handlers once and returns the runtime's exception record.
extern "C" __attribute__((visibility("hidden"))) abi::__cxa_eh_globals* velkor_guard_first_on_thread(JNIEnv* env);

// How a body is entered and where a taken fault resumes: the build's own
// mechanism, from the folder CMake chose (x86_64/ or tsan/).
#include "guard_mechanism.hpp"

namespace velkor::bridge {

inline void detail::LeaveGuard() { t_guards.innermost = t_guards.innermost->outer; }

// Inside a guard the count is read through the record the thread's first
// guard found, not through libstdc++'s dynamic TLS.
inline TextHold HoldText(TEXT_s* text) {
    if (detail::GuardRecord* guard = detail::t_guards.innermost)
        return {guard->texts.Hold(text, &detail::t_guards.spare_text),
                static_cast<int>(detail::t_guards.exceptions->uncaughtExceptions)};
    return {&detail::t_guards.spare_text, std::uncaught_exceptions()};
}

inline void UnholdText(TextSlot slot) { detail::HeldTexts::Unhold(slot); }

}  // namespace velkor::bridge
