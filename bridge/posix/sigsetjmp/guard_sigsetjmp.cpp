// The portable guard: sigsetjmp arms it in the frame of RunGuarded, and a
// taken fault comes back by siglongjmp from the handler, which leaves the
// signal mask to the guard.
#include "bridge/posix/sigsetjmp/guard_sigsetjmp.hpp"

#include <pthread.h>
#include <setjmp.h>
#include <signal.h>
#include <ucontext.h>

#include "bridge/guard_call.hpp"
#include "bridge/guard_catch.hpp"
#include "bridge/posix/guard_thread.hpp"

namespace velkor::bridge {

using detail::GuardRecord;
using detail::t_guards;

void detail::TakeFault(GuardRecord& guard, void* context) {
    guard.mask_at_fault = static_cast<ucontext_t*>(context)->uc_sigmask;
    siglongjmp(guard.jump, 1);
}

namespace {

// Runs while the guard is still the innermost one, re-armed for each text: a
// FreeText that faults or throws here must not reach the caller either.
void FreeHeldTexts(GuardRecord& guard) {
    // Volatile: it lives across the jump's return below, which -O3 warns of.
    while (TEXT_s* volatile text = guard.texts.Take()) {
        if (sigsetjmp(guard.jump, 0) != 0) {
            pthread_sigmask(SIG_SETMASK, &guard.mask_at_fault, nullptr);
            continue;
        }
        detail::FreeTextQuietly(text);
    }
}

}  // namespace

bool RunGuarded(JNIEnv* env, GuardedCall call, void* context) {
    abi::__cxa_eh_globals* exceptions = t_guards.exceptions;
    if (__builtin_expect(exceptions == nullptr, 0)) exceptions = velkor_guard_first_on_thread(env);

    GuardRecord guard;
    guard.outer = t_guards.innermost;
    guard.env = env;
    guard.exceptions_at_entry = *exceptions;
    t_guards.innermost = &guard;

    // Arming must be done in the frame the jump returns to.
    if (sigsetjmp(guard.jump, 0) != 0) {
        // Back from the signal handler: read the record through the thread's
        // pointer, not through locals the jump may have clobbered.
        GuardRecord& taken = *t_guards.innermost;
        t_guards.offering = false;
        pthread_sigmask(SIG_SETMASK, &taken.mask_at_fault, nullptr);
        FreeHeldTexts(taken);
        detail::RestoreExceptions(taken);
        t_guards.innermost = taken.outer;
        detail::RaiseFault(taken.env);
        return false;
    }

    const bool ran = detail::CatchingForeign<bool>(env, [=] {
        call(context);
        return true;
    });
    if (ran) t_guards.innermost = guard.outer;
    return ran;
}

}  // namespace velkor::bridge
