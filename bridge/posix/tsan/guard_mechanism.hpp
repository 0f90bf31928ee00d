// The guard's mechanism in the ThreadSanitizer build: sigsetjmp, and a taken
// fault jumps back by siglongjmp. ThreadSanitizer follows only libc's jumps,
// not a signal context edited to resume elsewhere.
#pragma once

#include <setjmp.h>
#include <signal.h>

namespace velkor::bridge::detail {

struct GuardRecord {
    GuardRecord* outer;
    HeldTexts texts;
    abi::__cxa_eh_globals exceptions_at_entry;
    JNIEnv* env;
    sigjmp_buf jump;
    sigset_t mask_at_fault;
};

// Every method takes the portable guard.
template <class R, auto Guarded, class... A>
R EnterGuard(JNIEnv* env, jobject self, A... arguments) {
    return ThroughClosure<R, Guarded>(env, self, arguments...);
}

}  // namespace velkor::bridge::detail
