// The native method frame, written once. A method supplies only its work,
// Work(env, self, args...), which runs on the host's main thread after
// StartCall; the frame adds the fault guard, the main-thread test, the
// deferred re-entry, the catches (guard_catch.hpp) and the zero value.
//
// The layers of a call, outermost first; each runs the next:
//   1. Entry, the method's exported entry (MainThreadEntry, CallingThreadEntry
//      name it), which a class file's exported function returns;
//   2. Exported, which enters the platform's fault guard (detail::EnterGuard):
//      the guard's own entry (x86-64 Linux) runs Caught, every other guard
//      runs ThroughClosure, whose RunGuarded holds the same catch;
//   3. CatchingForeign (guard_catch.hpp), inside the guard: what leaves the
//      layers below but the bridge's own exception goes to the host's filter;
//   4. Guarded: the bridge's exception becomes its Java exception
//      (RaisingBridgeException), then the main-thread test; off the main
//      thread, Defer hands the call to RunAsDeferred, whose thunk, Reentry,
//      runs layer 1 again on the main thread;
//   5. Work, after StartCall: the method's own work (Forward, methods.hpp).
// Here "Entry" is only layer 1; the guard's "entry" (posix/x86_64/) is its
// own, the assembly that opens the guard record.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "bridge/fault_guard.hpp"
#include "bridge/guard_catch.hpp"
#include "velkor/contract/host_services.hpp"

// Names an exported native method of the package.
#define VELKOR_JNI(Result, Name) extern "C" JNIEXPORT Result JNICALL Java_velkor_cadcaeprep_##Name

namespace velkor::bridge {

using Velkor::ORVJni;

// A raw Java argument or result in a jvalue and back, by its type: what a
// deferred call carries to the main thread and back.
inline constexpr jvalue kNoValue = {.j = 0};

template <class T>
jvalue ToValue(T value) {
    jvalue packed = kNoValue;
    if constexpr (std::is_same_v<T, jdouble>) packed.d = value;
    else if constexpr (std::is_same_v<T, jboolean>) packed.z = value;
    else packed.l = value;
    return packed;
}

template <class T>
T FromValue([[maybe_unused]] const jvalue& packed) {
    if constexpr (std::is_same_v<T, jdouble>) return packed.d;
    else if constexpr (std::is_same_v<T, jboolean>) return packed.z;
    else if constexpr (!std::is_void_v<T>) return static_cast<T>(packed.l);
}

// The exported entry of every method: its guarded half inside the fault
// guard, and the zero value when the guard took a fault. How the guard is
// entered is the platform's.
template <class R, auto Guarded, class... A>
R Exported(JNIEnv* env, jobject self, A... arguments) {
    return detail::EnterGuard<R, Guarded>(env, self, arguments...);
}

// A method whose work runs on the host's main thread: off it, the call goes
// there whole and comes back through the same exported entry.
template <auto Work>
struct MainThreadMethod;

template <class R, class... A, R (*Work)(JNIEnv*, jobject, A...)>
struct MainThreadMethod<Work> {
    static R Entry(JNIEnv* env, jobject self, A... arguments) {
        return Exported<R, &Guarded>(env, self, arguments...);
    }

    static R Guarded(JNIEnv* env, jobject self, A... arguments) {
        return RaisingBridgeException<R>(env, [=]() -> R {
            if (!ORVJni::isInMainThread()) return Defer(env, self, arguments...);
            ORVJni::StartCall();
            return Work(env, self, arguments...);
        });
    }

    // The raw Java arguments travel to the main thread in the caller's own
    // storage; nothing is converted on this thread.
    static R Defer(JNIEnv* env, jobject self, A... arguments) {
        if constexpr (sizeof...(A) == 0) {
            return FromValue<R>(ORVJni::RunAsDeferred(env, &Reentry, self, nullptr).value);
        } else {
            const jvalue packed[] = {ToValue<A>(arguments)...};
            return FromValue<R>(ORVJni::RunAsDeferred(env, &Reentry, self, packed).value);
        }
    }

    // The deferred thunk, on the main thread: the exported entry again.
    static jvalue Reentry(JNIEnv* env, jobject self, [[maybe_unused]] const jvalue* packed) {
        return [=]<std::size_t... I>(std::index_sequence<I...>) {
            if constexpr (std::is_void_v<R>) {
                Entry(env, self, FromValue<A>(packed[I])...);
                return kNoValue;
            } else {
                return ToValue<R>(Entry(env, self, FromValue<A>(packed[I])...));
            }
        }(std::index_sequence_for<A...>{});
    }
};

// Guarded and caught, but run on the calling thread: no thread test, no
// deferral, no StartCall.
template <auto Work>
struct CallingThreadMethod;

template <class R, class... A, R (*Work)(JNIEnv*, jobject, A...)>
struct CallingThreadMethod<Work> {
    static R Entry(JNIEnv* env, jobject self, A... arguments) {
        return Exported<R, &Guarded>(env, self, arguments...);
    }

    static R Guarded(JNIEnv* env, jobject self, A... arguments) {
        return RaisingBridgeException<R>(env, [=]() -> R { return Work(env, self, arguments...); });
    }
};

// What a class file's exported function forwards to.
template <auto Work>
inline constexpr auto MainThreadEntry = &MainThreadMethod<Work>::Entry;
template <auto Work>
inline constexpr auto CallingThreadEntry = &CallingThreadMethod<Work>::Entry;

}  // namespace velkor::bridge
