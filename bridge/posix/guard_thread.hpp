// The guard's per-thread state on Linux, whatever the mechanism, and what
// the mechanisms share of fault_guard.cpp. The mechanism's own header
// (x86_64/ or sigsetjmp/) defines the record a guard keeps on its thread's
// stack of guards.
#pragma once

#include <jni.h>
#include <cxxabi.h>

#include "bridge/held_texts.hpp"
#include "velkor/contract/host_services.hpp"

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

// A guard's record (the mechanism's header) begins with these, whatever the
// mechanism adds after them.
struct GuardRecord;
struct GuardRecordHead {
    GuardRecord* outer;
    HeldTexts texts;
    abi::__cxa_eh_globals exceptions_at_entry;
    JNIEnv* env;
};

// Initial-exec: the signal handler reads it, and a dlopen'ed library's
// default TLS model may allocate on first access, which a signal handler must
// not do. One block, so that a guard reaches all of it through one address.
// Its assembly name is the x86-64 entry's.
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

// Shared by the mechanisms (fault_guard.cpp).
// The thread's exception state as the guard's entry found it.
void RestoreExceptions(const GuardRecord& guard);
// A held text freed after a fault: whatever FreeText throws is dropped.
void FreeTextQuietly(TEXT_s* text);
// The mechanism's: sends a fault that the filter gave to the handler back
// to the guard, from the signal handler.
void TakeFault(GuardRecord& guard, void* context);

}  // namespace velkor::bridge::detail

// Every thread passes here before its first guarded body runs: installs the
// handlers once and returns the runtime's exception record.
extern "C" __attribute__((visibility("hidden"))) abi::__cxa_eh_globals* velkor_guard_first_on_thread(JNIEnv* env);
