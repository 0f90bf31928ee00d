// Linux has no structured exceptions, so a native fault is met by a signal
// handler that sends the faulting thread back to its innermost guard, by the
// build's mechanism (TakeFault): on x86-64 the handler edits the interrupted
// context to resume at the guard's entry (x86_64/guard_entry.cpp); on every
// other processor, and in the ThreadSanitizer build, it jumps by siglongjmp
// (sigsetjmp/guard_sigsetjmp.cpp). A thrown C++ exception is met by a catch
// around the body, inside the guard (bridge/guard_catch.hpp).
//
// Throwing from the signal handler instead would need -fnon-call-exceptions
// in every frame between the fault and the guard, host code included, and
// ends in std::terminate where that is missing; resuming at the guard does not.
#include "bridge/fault_guard.hpp"

#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <ucontext.h>

#include <cxxabi.h>

#include <cerrno>

#include "velkor/contract/fault_record.hpp"
#include "bridge/guard_catch.hpp"
#include "bridge/held_texts.hpp"
#include "bridge/posix/guard_thread.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define VELKOR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELKOR_ASAN 1
#endif
#endif
#if defined(VELKOR_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace velkor::bridge {
namespace detail {

constinit thread_local ThreadGuards t_guards __attribute__((tls_model("initial-exec")));

}  // namespace detail

namespace {

// The compiler's trap (__builtin_trap) is ud2 on x86-64, an illegal
// instruction; on aarch64 it is brk, which raises SIGTRAP.
#if defined(__aarch64__)
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP};
#else
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
#endif
using detail::GuardRecord;
using detail::t_guards;

using JvmSignalHandler = int (*)(int, siginfo_t*, void*, int);
JvmSignalHandler g_jvm_handler = nullptr;
struct sigaction g_previous[NSIG];

// The handler must leave errno as it found it: the faulting code may be
// between a failing call and its read of errno.
struct ErrnoKeeper {
    int saved = errno;
    ~ErrnoKeeper() { errno = saved; }
};

// Chains the way the JVM chains to a handler installed before its own: with
// that handler's mask (and the signal itself unless SA_NODEFER), honouring
// SA_RESETHAND.
void PassOn(int sig, siginfo_t* info, void* context) {
    struct sigaction& previous = g_previous[sig];
    if (previous.sa_handler == SIG_DFL || previous.sa_handler == SIG_IGN) {
        // The fault repeats on return and takes the default action: the
        // kernel would not let a synchronous fault be ignored either.
        struct sigaction fallback = {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(sig, &fallback, nullptr);
        return;
    }
    sigset_t mask = previous.sa_mask;
    if ((previous.sa_flags & SA_NODEFER) == 0) sigaddset(&mask, sig);
    const bool with_info = (previous.sa_flags & SA_SIGINFO) != 0;
    const auto with_info_handler = previous.sa_sigaction;
    const auto plain_handler = previous.sa_handler;
    if ((previous.sa_flags & SA_RESETHAND) != 0) {
        previous.sa_handler = SIG_DFL;
        previous.sa_flags &= ~SA_SIGINFO;
    }
    sigset_t before;
    pthread_sigmask(SIG_SETMASK, &mask, &before);
    if (with_info) {
        with_info_handler(sig, info, context);
    } else {
        plain_handler(sig);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

enum class Verdict { kRunHandler, kResume, kPassOn };

// The filter's verdict goes by sign: positive runs the guard's handler, zero
// passes the fault on, negative resumes it.
Verdict Decide(const GuardRecord* guard, int sig, siginfo_t* info, void* context) {
    if (guard == nullptr) return Verdict::kPassOn;
    ErrnoKeeper errno_keeper;
    // HotSpot takes some faults inside native code itself (implicit null
    // checks and safepoint polls of Java code run from a guarded call, fast
    // field getters, SafeFetch, stack guard pages): those are not ours.
    if (g_jvm_handler != nullptr && !t_guards.offering) {
        t_guards.offering = true;
        const int taken = g_jvm_handler(sig, info, context, 0);
        t_guards.offering = false;
        if (taken) return Verdict::kResume;
    }
    FaultRecord record{sig, info, context};
    const int verdict = ORV_wnt_jni_exception(sig, &record);
    if (verdict > 0) return Verdict::kRunHandler;
    return verdict < 0 ? Verdict::kResume : Verdict::kPassOn;
}

void OnFault(int sig, siginfo_t* info, void* context) {
    GuardRecord* guard = t_guards.innermost;
    switch (Decide(guard, sig, info, context)) {
        case Verdict::kRunHandler:
            // No destructor may be pending here: resuming at the guard skips it.
#if defined(VELKOR_ASAN)
            // The frames left behind keep their poisoned redzones unless told.
            __asan_handle_no_return();
#endif
            detail::TakeFault(*guard, context);
            return;
        case Verdict::kPassOn: {
            ErrnoKeeper errno_keeper;
            PassOn(sig, info, context);
            return;
        }
        case Verdict::kResume:
            return;
    }
}

// An application that embeds the JVM often opens libjvm RTLD_LOCAL, where a
// global lookup finds nothing: ask the library that implements this env. The
// handle stays open, so the entry outlives every call that may use it.
JvmSignalHandler FindJvmHandler(JNIEnv* env) {
    Dl_info info{};
    if (env != nullptr && env->functions != nullptr &&
        dladdr(reinterpret_cast<void*>(env->functions->GetVersion), &info) != 0 && info.dli_fname != nullptr) {
        if (void* jvm = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD)) {
            if (void* entry = dlsym(jvm, "JVM_handle_linux_signal")) return reinterpret_cast<JvmSignalHandler>(entry);
            dlclose(jvm);
        }
    }
    return reinterpret_cast<JvmSignalHandler>(dlsym(RTLD_DEFAULT, "JVM_handle_linux_signal"));
}

bool InstallHandlers(JNIEnv* env) {
    g_jvm_handler = FindJvmHandler(env);
    // The previous action is read before ours is in place, so that a fault on
    // another thread in between never finds it unset. Ours blocks what the
    // one it replaces blocked: the JVM's handler, chained from ours, relies on
    // its own mask.
    for (int sig : kFaultSignals) {
        sigaction(sig, nullptr, &g_previous[sig]);
        struct sigaction action = {};
        action.sa_sigaction = OnFault;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
        action.sa_mask = g_previous[sig].sa_mask;
        sigaction(sig, &action, nullptr);
    }
    return true;
}

}  // namespace

// Every thread passes here before its first guarded body runs, so the
// per-call test of the thread's record also covers the installation.
extern "C" __attribute__((visibility("hidden"), noinline, cold)) abi::__cxa_eh_globals*
velkor_guard_first_on_thread(JNIEnv* env) {
    // Installed on first use, never at load.
    static const bool installed = InstallHandlers(env);
    (void)installed;
    return t_guards.exceptions = abi::__cxa_get_globals();
}

namespace detail {

// The catch blocks the jump left are ended, which frees what they caught;
// an exception that was in flight cannot be found and stays allocated, but
// is no longer counted. Ending a foreign exception's catch empties the whole
// list, hence the caller's own catch put back last.
void RestoreExceptions(const GuardRecord& guard) {
    abi::__cxa_eh_globals* exceptions = t_guards.exceptions;
    while (exceptions->caughtExceptions != nullptr &&
           exceptions->caughtExceptions != guard.exceptions_at_entry.caughtExceptions)
        abi::__cxa_end_catch();
    *exceptions = guard.exceptions_at_entry;
}

// The last step of a taken fault runs outside the guard: whatever it throws
// must not leave the exported function.
void RaiseFault(JNIEnv* env) {
    try {
        Velkor::ORVJni::HandleUnknownNativeException(env);
    } catch (...) {
    }
}

void FreeTextQuietly(TEXT_s* text) {
    try {
        Velkor::ORVJni::FreeText(text);
    } catch (...) {
    }
}

void LeaveGuard() { t_guards.innermost = t_guards.innermost->outer; }

// A thrown exception cannot resume: only "continue the search" lets it
// travel on, any other verdict runs the handler.
bool FilterTakesThrown() {
    FaultRecord record{0, nullptr, nullptr};
    return ORV_wnt_jni_exception(kThrownExceptionCode, &record) != 0;
}

}  // namespace detail

}  // namespace velkor::bridge
