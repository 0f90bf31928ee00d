// Windows: the guard is a structured-exception handler, and the filter's
// verdict is the handler's own (run the handler, continue the search,
// resume).
//
// What clang and the GNU runtime do here decides the shape. A C++ exception
// of the GNU runtime that unwinds into a __try frame past a destructor hangs
// the process, so the body catches everything itself and raises a foreign
// exception again as a structured one, once its catch has ended (raised from
// inside it, the exception would stay the thread's current one). A fault
// written directly inside __try is not covered at -O2, so the body is a
// function of its own. Destructors between a fault and the guard do not run,
// which is why the guard keeps the body's texts.
#include "bridge/fault_guard.hpp"

#include <windows.h>

#include <exception>

#include "velkor/contract/fault_record.hpp"
#include "bridge/held_texts.hpp"
#include "bridge/windows/guard_steps.hpp"
#include "velkor/compiler.hpp"

namespace velkor::bridge {
namespace {

struct GuardRecord {
    GuardRecord* outer;
    detail::HeldTexts texts;
};

// Trivial, so native TLS: no initialiser runs on a thread's first access.
thread_local GuardRecord* t_innermost = nullptr;

VELKOR_NO_INLINE void RunBody(GuardedCall call, void* context, std::exception_ptr* escaped) {
    try {
        call(context);
        return;
    } catch (...) {
        *escaped = std::current_exception();
    }
    const ULONG_PTR parameters[1] = {reinterpret_cast<ULONG_PTR>(escaped)};
    RaiseException(static_cast<DWORD>(kThrownExceptionCode), EXCEPTION_NONCONTINUABLE, 1, parameters);
}

// A fault, or a structured exception raised by someone else, gets the
// filter's verdict as it is. The guard's own raise cannot resume, and a
// declined one goes on as the C++ exception it was, so it is always handled
// here.
int Filter(DWORD code, EXCEPTION_POINTERS* pointers, const std::exception_ptr* own, bool* declined) {
    const int verdict = ORV_wnt_jni_exception(static_cast<int>(code), pointers);
    if (ThrownException(pointers) != own) return verdict;
    *declined = verdict == 0;
    return EXCEPTION_EXECUTE_HANDLER;
}

// True when the body completed. No object with a destructor lives here.
// A fault declined here and taken by a handler further out unwinds this
// frame: the body's texts are freed then, since nothing else will.
VELKOR_NO_INLINE bool Protected(GuardRecord* guard, GuardedCall call, void* context,
                                         std::exception_ptr* escaped, bool* declined) {
    bool completed = false;
    __try {
        __try {
            RunBody(call, context, escaped);
            completed = true;
        } __except (Filter(GetExceptionCode(), GetExceptionInformation(), escaped, declined)) {
        }
    } __finally {
        if (AbnormalTermination()) {
            detail::FreeHeldTexts(guard->texts);
            t_innermost = guard->outer;
        }
    }
    return completed;
}

}  // namespace

bool RunGuarded(JNIEnv* env, GuardedCall call, void* context) {
    GuardRecord guard{t_innermost, {}};
    t_innermost = &guard;
    std::exception_ptr escaped;
    bool declined = false;
    if (Protected(&guard, call, context, &escaped, &declined)) {
        t_innermost = guard.outer;
        return true;
    }
    if (declined) {
        t_innermost = guard.outer;
        std::rethrow_exception(escaped);
    }
    escaped = nullptr;
    detail::FreeHeldTexts(guard.texts);
    t_innermost = guard.outer;
    detail::RaiseFault(env);
    return false;
}

TextHold HoldText(TEXT_s* text) {
    // Where a text that could not be registered is held.
    thread_local TEXT_s* spare_text = nullptr;
    GuardRecord* guard = t_innermost;
    return {guard != nullptr ? guard->texts.Hold(text, &spare_text) : &spare_text, std::uncaught_exceptions()};
}

void UnholdText(TextSlot slot) { detail::HeldTexts::Unhold(slot); }

}  // namespace velkor::bridge
