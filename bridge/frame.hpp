// The native method frame, written once. A method supplies only its work,
// Work(env, self, args...), which runs on the host's main thread after
// StartCall; the frame adds the fault guard, the main-thread test, the
// deferred re-entry, the catch of the bridge exception and the zero value.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "bridge/fault_guard.hpp"
#include "velkor/contract/host_services.hpp"

// Names an exported native method of the package.
#define VELKOR_JNI(Result, Name) extern "C" JNIEXPORT Result JNICALL Java_velkor_cadcaeprep_##Name

namespace velkor::bridge {

using Velkor::ORVJni;

// A jdouble per position of a pack; through a class, since some compilers
// collapse packs of aliases that ignore their parameter.
template <std::size_t>
struct DoubleAt {
    using type = jdouble;
};
template <std::size_t I>
using Double = typename DoubleAt<I>::type;

template <class R>
R Zero() {
    if constexpr (!std::is_void_v<R>) return R{};
}

inline jvalue ZeroValue() {
    jvalue value;
    value.j = 0;
    return value;
}

template <class A>
jvalue Pack(A argument) {
    jvalue value = ZeroValue();
    if constexpr (std::is_same_v<A, jdouble>) value.d = argument;
    else if constexpr (std::is_same_v<A, jboolean>) value.z = argument;
    else value.l = argument;
    return value;
}

template <class A>
A Unpack(const jvalue& value) {
    if constexpr (std::is_same_v<A, jdouble>) return value.d;
    else if constexpr (std::is_same_v<A, jboolean>) return value.z;
    else return static_cast<A>(value.l);
}

template <class R>
jvalue ToValue(R result) {
    jvalue value = ZeroValue();
    if constexpr (std::is_same_v<R, jdouble>) value.d = result;
    else value.l = result;
    return value;
}

template <class R>
R FromValue(const jvalue& value) {
    if constexpr (std::is_same_v<R, jdouble>) return value.d;
    else if constexpr (!std::is_void_v<R>) return static_cast<R>(value.l);
}

// The exported entry of every method: its guarded half inside the fault
// guard, and the zero value when the guard took a fault. How the guard is
// entered is the platform's.
template <class R, auto Guarded, class... A>
R Exported(JNIEnv* env, jobject self, A... arguments) {
    return detail::EnterGuard<R, Guarded>(env, self, arguments...);
}

// The one catch of the bridge's exception, on either path.
template <class R, class F>
R RaisingBridgeException(JNIEnv* env, F body) {
    try {
        return body();
    } catch (ORVJni::ORVException& exception) {
        ORVJni::ThrowVelkException(env, exception.code);
        return Zero<R>();
    }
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
            const jvalue packed[] = {Pack<A>(arguments)...};
            return FromValue<R>(ORVJni::RunAsDeferred(env, &Reentry, self, packed).value);
        }
    }

    // The deferred thunk, on the main thread: the exported entry again.
    static jvalue Reentry(JNIEnv* env, jobject self, [[maybe_unused]] const jvalue* packed) {
        return [=]<std::size_t... I>(std::index_sequence<I...>) {
            if constexpr (std::is_void_v<R>) {
                Entry(env, self, Unpack<A>(packed[I])...);
                return ZeroValue();
            } else {
                return ToValue<R>(Entry(env, self, Unpack<A>(packed[I])...));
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
