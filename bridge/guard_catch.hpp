// The catches around a guarded body, all in one place. The bridge's own
// exception becomes the Java exception it names, inside the body (on Linux
// and Windows alike). On Linux anything else that leaves the body is met
// inside the guard: thread cancellation finishes unwinding, any other
// exception goes to the host's filter, which lets it travel on or runs the
// handler; Windows raises it again as a structured exception instead
// (windows/guard_steps.hpp).
#pragma once

#include "bridge/guard_call.hpp"
#include "velkor/compiler.hpp"
#include "velkor/contract/host_services.hpp"

#if !defined(_WIN32)
#include <cxxabi.h>
#endif

namespace velkor::bridge {

template <class R, class F>
R RaisingBridgeException(JNIEnv* env, F body) {
    try {
        return body();
    } catch (Velkor::ORVJni::ORVException& exception) {
        Velkor::ORVJni::ThrowVelkException(env, exception.code);
        return Zero<R>();
    }
}

#if !defined(_WIN32)
namespace detail {

// The innermost guard ended early, by an exception that leaves its body.
void LeaveGuard();
// Offers an exception that left a guarded body to the filter, from the
// body's catch, the guard already left: whether the handler is to run.
bool FilterTakesThrown();
// The handler's last step, outside the guard: whatever it throws is dropped.
void RaiseFault(JNIEnv* env);

// The guard's catch around a body, the same for every mechanism.
template <class R, class F>
VELKOR_FORCE_INLINE R CatchingForeign(JNIEnv* env, F body) {
    try {
        return body();
    } catch (abi::__forced_unwind&) {
        LeaveGuard();
        throw;
    } catch (...) {
        // Destructors have run, so held texts are already free.
        LeaveGuard();
        if (!FilterTakesThrown()) throw;
        RaiseFault(env);
        return Zero<R>();
    }
}

}  // namespace detail
#endif

}  // namespace velkor::bridge
