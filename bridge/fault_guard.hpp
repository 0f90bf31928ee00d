// The fault guard around every exported native method: native faults and
// C++ exceptions other than the bridge's own that leave the method body are
// offered to the host's filter, ORV_wnt_jni_exception, which decides. How a
// fault is met is the platform's (fault_guard.cpp in posix/ or windows/); on
// Linux, how a body is entered and where a taken fault resumes is the
// mechanism CMake chose (VELKOR_GUARD_ENTRY or VELKOR_GUARD_SIGSETJMP).
#pragma once

#include "bridge/guard_call.hpp"

#if defined(_WIN32)
namespace velkor::bridge {
TextHold HoldText(TEXT_s* text);
void UnholdText(TextSlot slot);

namespace detail {
// Every method takes the portable guard.
template <class R, auto Guarded, class... A>
R EnterGuard(JNIEnv* env, jobject self, A... arguments) {
    return ThroughClosure<R, Guarded>(env, self, arguments...);
}
}  // namespace detail
}  // namespace velkor::bridge
#else
#include <exception>

#include "bridge/held_texts.hpp"
#include "bridge/posix/guard_thread.hpp"
#if defined(VELKOR_GUARD_ENTRY)
#include "bridge/posix/x86_64/guard_entry.hpp"
#elif defined(VELKOR_GUARD_SIGSETJMP)
#include "bridge/posix/sigsetjmp/guard_sigsetjmp.hpp"
#else
#error "No guard mechanism named: CMake defines VELKOR_GUARD_ENTRY or VELKOR_GUARD_SIGSETJMP"
#endif

namespace velkor::bridge {

// Inline, so that holding a text costs a call nothing. Inside a guard the
// count is read through the record the thread's first guard found, not
// through libstdc++'s dynamic TLS.
inline TextHold HoldText(TEXT_s* text) {
    if (detail::GuardRecord* guard = detail::t_guards.innermost)
        return {guard->texts.Hold(text, &detail::t_guards.spare_text),
                static_cast<int>(detail::t_guards.exceptions->uncaughtExceptions)};
    return {&detail::t_guards.spare_text, std::uncaught_exceptions()};
}

inline void UnholdText(TextSlot slot) { detail::HeldTexts::Unhold(slot); }

}  // namespace velkor::bridge
#endif
