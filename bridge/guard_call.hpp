// What every platform's fault guard offers the frame: a body run inside a
// guard, the zero value when the guard took a fault, and the record of a
// held host text.
#pragma once

#include <type_traits>

#include "velkor/contract/host_services.hpp"

namespace velkor::bridge {

using GuardedCall = void (*)(void* call);

// A held host text is registered with the innermost guard of its thread, so
// that a fault, which skips destructors, still frees it. One that could not
// be registered gets the thread's spare slot, so that letting go is the
// same one store; the count is std::uncaught_exceptions() as the text was
// held.
using TextSlot = TEXT_s**;
struct TextHold {
    TextSlot slot;
    int uncaught;
};

// The value a method returns when it ends without one of its own.
template <class R>
R Zero() {
    if constexpr (!std::is_void_v<R>) return R{};
}

// Runs call(context) inside a guard. Returns false when a fault or a foreign
// exception was taken: the handler has run and the caller returns its zero value.
bool RunGuarded(JNIEnv* env, GuardedCall call, void* context);

template <class F>
bool RunGuarded(JNIEnv* env, F& body) {
    return RunGuarded(env, [](void* f) { (*static_cast<F*>(f))(); }, &body);
}

namespace detail {

// The guarded half of an exported method inside RunGuarded, through a closure.
template <class R, auto Guarded, class... A>
R ThroughClosure(JNIEnv* env, jobject self, A... arguments) {
    if constexpr (std::is_void_v<R>) {
        auto call = [=] { Guarded(env, self, arguments...); };
        RunGuarded(env, call);
    } else {
        R result{};
        auto call = [=, &result] { result = Guarded(env, self, arguments...); };
        if (!RunGuarded(env, call)) return Zero<R>();
        return result;
    }
}

}  // namespace detail
}  // namespace velkor::bridge
