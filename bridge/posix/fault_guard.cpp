// Linux has no structured exceptions, so a native fault is met by a signal
// handler and a jump back to the innermost guard of the faulting thread. The
// jump saves no signal mask, which the guard restores itself from the one the
// fault interrupted. A thrown C++ exception is met by a catch in the guard.
//
// Throwing from the signal handler instead would need -fnon-call-exceptions
// in every frame between the fault and the guard, host code included, and
// ends in std::terminate where that is missing; the jump does not.
#include "bridge/fault_guard.hpp"

#include <dlfcn.h>
#include <pthread.h>
#include <setjmp.h>
#include <signal.h>
#include <ucontext.h>

#include <cxxabi.h>

#include <cerrno>

#include "bridge/fault_record.hpp"
#include "bridge/held_texts.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define VELKOR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELKOR_ASAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define VELKOR_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELKOR_TSAN 1
#endif
#endif
#if defined(VELKOR_ASAN)
#include <sanitizer/asan_interface.h>
#endif

// On x86-64 the compiler's own setjmp keeps only the frame and stack
// pointers and the resume address: the arming function saves the
// callee-saved registers itself, so a guard costs a few stores instead of
// libc's call. ThreadSanitizer follows only libc's jumps, so its builds, and
// other targets, take sigsetjmp. Arming must be done in the frame the jump
// returns to, hence a macro.
#if defined(__x86_64__) && !defined(VELKOR_TSAN)
#define VELKOR_GUARD_ARM(buffer) __builtin_setjmp(buffer)
#define VELKOR_GUARD_JUMP(buffer) __builtin_longjmp(buffer, 1)
using GuardJump = void* [5];
#else
#define VELKOR_GUARD_ARM(buffer) sigsetjmp(buffer, 0)
#define VELKOR_GUARD_JUMP(buffer) siglongjmp(buffer, 1)
using GuardJump = sigjmp_buf;
#endif

// The C++ runtime's per-thread exception record, which cxxabi.h leaves
// opaque; this is libsupc++'s layout for table-based unwinding: the
// innermost caught exception (each links to the next) and the count of
// exceptions in flight. A jump out of a catch block or out of a destructor
// run by unwinding leaves both as they were at the fault.
struct __cxxabiv1::__cxa_eh_globals {
    void* caughtExceptions;
    unsigned int uncaughtExceptions;
};

namespace velkor::bridge {
namespace detail {

struct GuardRecord {
    GuardJump jump;
    GuardRecord* outer;
    JNIEnv* env;
    sigset_t mask_at_fault;
    abi::__cxa_eh_globals exceptions_at_entry;
    HeldTexts texts;
};

// Initial-exec: the signal handler reads it, and a dlopen'ed library's
// default TLS model may allocate on first access, which a signal handler must
// not do. One block, so that a guard reaches all of it through one address.
struct ThreadGuards {
    GuardRecord* innermost = nullptr;
    // The runtime's record, found by the thread's first guard: reaching it
    // is an out-of-line call through libstdc++'s dynamic TLS.
    abi::__cxa_eh_globals* exceptions = nullptr;
    // Set while this thread offers a fault to the JVM: with libjsig the JVM
    // chains the fault back to this handler, which must not offer it again.
    bool offering = false;
};

constinit thread_local ThreadGuards t_guards __attribute__((tls_model("initial-exec")));

}  // namespace detail

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
using detail::GuardRecord;
using detail::t_guards;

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
            // No destructor may be pending here: the jump skips it.
            guard->mask_at_fault = static_cast<ucontext_t*>(context)->uc_sigmask;
#if defined(VELKOR_ASAN)
            // The frames the jump abandons keep their poisoned redzones
            // unless told; libc's jump is intercepted, the compiler's is not.
            __asan_handle_no_return();
#endif
            VELKOR_GUARD_JUMP(guard->jump);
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

// Runs while the guard is still the innermost one, re-armed for each text: a
// FreeText that faults or throws here must not reach the caller either.
void FreeHeldTexts(GuardRecord& guard) {
    // Volatile: it lives across the jump's return below, which -O3 warns of.
    while (TEXT_s* volatile text = guard.texts.Take()) {
        if (VELKOR_GUARD_ARM(guard.jump) != 0) {
            pthread_sigmask(SIG_SETMASK, &guard.mask_at_fault, nullptr);
            continue;
        }
        try {
            Velkor::ORVJni::FreeText(text);
        } catch (...) {
        }
    }
}

// The last step of a taken fault runs outside the body's catch: whatever it
// throws must not leave the exported function.
void RaiseFault(JNIEnv* env) {
    try {
        Velkor::ORVJni::HandleUnknownNativeException(env);
    } catch (...) {
    }
}

// Every thread passes here before its first guarded body runs, so the
// per-call test of the thread's record also covers the installation.
__attribute__((noinline, cold)) abi::__cxa_eh_globals* FirstGuardOnThread(JNIEnv* env) {
    // Installed on first use, never at load.
    static const bool installed = InstallHandlers(env);
    (void)installed;
    return t_guards.exceptions = abi::__cxa_get_globals();
}

}  // namespace

bool RunGuarded(JNIEnv* env, GuardedCall call, void* context) {
    abi::__cxa_eh_globals* exceptions = t_guards.exceptions;
    if (__builtin_expect(exceptions == nullptr, 0)) exceptions = FirstGuardOnThread(env);

    GuardRecord guard;
    guard.outer = t_guards.innermost;
    guard.env = env;
    guard.exceptions_at_entry = *exceptions;
    t_guards.innermost = &guard;

    if (VELKOR_GUARD_ARM(guard.jump) != 0) {
        // Back from the signal handler: read the record through the thread's
        // pointer, not through locals the jump may have clobbered.
        GuardRecord& taken = *t_guards.innermost;
        t_guards.offering = false;
        pthread_sigmask(SIG_SETMASK, &taken.mask_at_fault, nullptr);
        FreeHeldTexts(taken);
        RestoreExceptions(taken);
        t_guards.innermost = taken.outer;
        RaiseFault(taken.env);
        return false;
    }

    try {
        call(context);
    } catch (abi::__forced_unwind&) {
        // Thread cancellation must finish unwinding.
        t_guards.innermost = guard.outer;
        throw;
    } catch (...) {
        // Destructors have run, so held texts are already free.
        t_guards.innermost = guard.outer;
        FaultRecord record{0, nullptr, nullptr};
        // A thrown exception cannot resume: only "continue the search"
        // lets it travel on, any other verdict runs the handler.
        if (ORV_wnt_jni_exception(kThrownExceptionCode, &record) == 0) throw;
        RaiseFault(env);
        return false;
    }
    t_guards.innermost = guard.outer;
    return true;
}

int HoldText(TEXT_s* text) {
    GuardRecord* guard = t_guards.innermost;
    return guard != nullptr ? guard->texts.Hold(text) : -1;
}

void UnholdText(int slot) {
    if (GuardRecord* guard = t_guards.innermost) guard->texts.Unhold(slot);
}

}  // namespace velkor::bridge
