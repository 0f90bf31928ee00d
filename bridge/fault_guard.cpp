#include "bridge/fault_guard.hpp"

#include <dlfcn.h>
#include <pthread.h>
#include <setjmp.h>
#include <signal.h>
#include <ucontext.h>

#include <cxxabi.h>

#include <cerrno>

#include "bridge/fault_record.hpp"

namespace velkor::bridge {

__thread detail::GuardRecord* detail::innermost_guard __attribute__((tls_model("initial-exec"))) = nullptr;

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
using detail::GuardRecord;

// Set while this thread offers a fault to the JVM: with libjsig the JVM chains
// the fault back to this handler, which must not offer it a second time.
thread_local bool t_offering __attribute__((tls_model("initial-exec"))) = false;

using JvmSignalHandler = int (*)(int, siginfo_t*, void*, int);
JvmSignalHandler g_jvm_handler = nullptr;
struct sigaction g_previous[NSIG];

void PassOn(int sig, siginfo_t* info, void* context) {
    const struct sigaction& previous = g_previous[sig];
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(sig, info, context);
        return;
    }
    if (previous.sa_handler == SIG_DFL || previous.sa_handler == SIG_IGN) {
        // The fault repeats on return and takes the default action: the
        // kernel would not let a synchronous fault be ignored either.
        struct sigaction fallback = {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(sig, &fallback, nullptr);
        return;
    }
    previous.sa_handler(sig);
}

void OnFault(int sig, siginfo_t* info, void* context) {
    const int saved_errno = errno;
    GuardRecord* guard = detail::innermost_guard;
    if (guard != nullptr) {
        // HotSpot takes some faults inside native code itself (fast field
        // getters, SafeFetch, stack guard pages): those are not ours.
        if (g_jvm_handler != nullptr && !t_offering) {
            t_offering = true;
            const int taken = g_jvm_handler(sig, info, context, 0);
            t_offering = false;
            if (taken) {
                errno = saved_errno;
                return;
            }
        }
        FaultRecord record{sig, info, context};
        const int verdict = ORV_wnt_jni_exception(sig, &record);
        if (verdict == 1) {
            guard->mask_at_fault = static_cast<ucontext_t*>(context)->uc_sigmask;
            siglongjmp(guard->jump, 1);
        }
        if (verdict == -1) {
            errno = saved_errno;
            return;
        }
    }
    errno = saved_errno;
    PassOn(sig, info, context);
}

bool InstallHandlers() {
    g_jvm_handler = reinterpret_cast<JvmSignalHandler>(dlsym(RTLD_DEFAULT, "JVM_handle_linux_signal"));
    struct sigaction action = {};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    sigemptyset(&action.sa_mask);
    // The previous action is read before ours is in place, so that a fault on
    // another thread in between never finds it unset.
    for (int sig : kFaultSignals) {
        sigaction(sig, nullptr, &g_previous[sig]);
        sigaction(sig, &action, nullptr);
    }
    return true;
}

// Runs while the guard is still the innermost one, re-armed for each text: a
// FreeText that faults or throws here must not reach the caller either.
void FreeHeldTexts(GuardRecord& guard) {
    while (guard.held > 0) {
        // Volatile: it lives across the sigsetjmp below, which -O3 warns of.
        TEXT_s* volatile text = guard.texts[--guard.held];
        guard.texts[guard.held] = nullptr;
        if (text == nullptr) continue;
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
    static const bool installed = InstallHandlers();
    (void)installed;

    GuardRecord guard;
    guard.outer = detail::innermost_guard;
    guard.env = env;
    guard.held = 0;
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
        // lets it travel on.
        if (ORV_wnt_jni_exception(kThrownExceptionCode, &record) == 0) throw;
        RaiseFault(env);
        return false;
    }
    detail::innermost_guard = guard.outer;
    return true;
}

}  // namespace velkor::bridge
