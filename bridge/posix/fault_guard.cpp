// Linux has no structured exceptions, so a native fault is met by a signal
// handler and a jump back to the innermost guard of the faulting thread
// (sigsetjmp without the mask, which the guard restores itself). A thrown C++
// exception is met by a catch in the guard.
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

namespace velkor::bridge {
namespace detail {

struct GuardRecord {
    sigjmp_buf jump;
    GuardRecord* outer;
    JNIEnv* env;
    sigset_t mask_at_fault;
    HeldTexts texts;
};

// The innermost guard of this thread. Initial-exec: the signal handler reads
// it, and a dlopen'ed library's default TLS model may allocate on first
// access, which a signal handler must not do.
__thread GuardRecord* innermost_guard __attribute__((tls_model("initial-exec"))) = nullptr;

}  // namespace detail

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
using detail::GuardRecord;

// Set while this thread offers a fault to the JVM: with libjsig the JVM chains
// the fault back to this handler, which must not offer it a second time.
thread_local bool t_offering __attribute__((tls_model("initial-exec"))) = false;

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
    if (g_jvm_handler != nullptr && !t_offering) {
        t_offering = true;
        const int taken = g_jvm_handler(sig, info, context, 0);
        t_offering = false;
        if (taken) return Verdict::kResume;
    }
    FaultRecord record{sig, info, context};
    const int verdict = ORV_wnt_jni_exception(sig, &record);
    if (verdict > 0) return Verdict::kRunHandler;
    return verdict < 0 ? Verdict::kResume : Verdict::kPassOn;
}

void OnFault(int sig, siginfo_t* info, void* context) {
    GuardRecord* guard = detail::innermost_guard;
    switch (Decide(guard, sig, info, context)) {
        case Verdict::kRunHandler:
            // No destructor may be pending here: the jump skips it.
            guard->mask_at_fault = static_cast<ucontext_t*>(context)->uc_sigmask;
            siglongjmp(guard->jump, 1);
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
    // Volatile: it lives across the sigsetjmp below, which -O3 warns of.
    while (TEXT_s* volatile text = guard.texts.Take()) {
        if (sigsetjmp(guard.jump, 0) != 0) {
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

}  // namespace

bool RunGuarded(JNIEnv* env, GuardedCall call, void* context) {
    // Installed on first use, never at load.
    static const bool installed = InstallHandlers(env);
    (void)installed;

    GuardRecord guard;
    guard.outer = detail::innermost_guard;
    guard.env = env;
    detail::innermost_guard = &guard;

    if (sigsetjmp(guard.jump, 0) != 0) {
        // Back from the signal handler: read the record through the thread's
        // pointer, not through locals the jump may have clobbered.
        GuardRecord& taken = *detail::innermost_guard;
        t_offering = false;
        pthread_sigmask(SIG_SETMASK, &taken.mask_at_fault, nullptr);
        FreeHeldTexts(taken);
        detail::innermost_guard = taken.outer;
        RaiseFault(taken.env);
        return false;
    }

    try {
        call(context);
    } catch (abi::__forced_unwind&) {
        // Thread cancellation must finish unwinding.
        detail::innermost_guard = guard.outer;
        throw;
    } catch (...) {
        // Destructors have run, so held texts are already free.
        detail::innermost_guard = guard.outer;
        FaultRecord record{0, nullptr, nullptr};
        // A thrown exception cannot resume: only "continue the search"
        // lets it travel on, any other verdict runs the handler.
        if (ORV_wnt_jni_exception(kThrownExceptionCode, &record) == 0) throw;
        RaiseFault(env);
        return false;
    }
    detail::innermost_guard = guard.outer;
    return true;
}

int HoldText(TEXT_s* text) {
    detail::GuardRecord* guard = detail::innermost_guard;
    return guard != nullptr ? guard->texts.Hold(text) : -1;
}

void UnholdText(int slot) {
    if (detail::GuardRecord* guard = detail::innermost_guard) guard->texts.Unhold(slot);
}

}  // namespace velkor::bridge
