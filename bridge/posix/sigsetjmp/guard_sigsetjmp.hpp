// The portable guard's mechanism, for every processor without an entry of
// its own and for the ThreadSanitizer build: sigsetjmp arms it, and a taken
// fault jumps back by siglongjmp. ThreadSanitizer follows only libc's jumps,
// not a signal context edited to resume elsewhere.
#pragma once

#include <jni.h>
#include <cxxabi.h>
#include <setjmp.h>
#include <signal.h>

#include "bridge/guard_call.hpp"
#include "bridge/held_texts.hpp"
#include "bridge/posix/guard_thread.hpp"

namespace velkor::bridge::detail {

struct GuardRecord : GuardRecordHead {
    sigjmp_buf jump;
    sigset_t mask_at_fault;
};

// Every method takes the closure through RunGuarded (guard_sigsetjmp.cpp).
template <class R, auto Guarded, class... A>
R EnterGuard(JNIEnv* env, jobject self, A... arguments) {
    return ThroughClosure<R, Guarded>(env, self, arguments...);
}

}  // namespace velkor::bridge::detail
