// The native method frame, written once. A method supplies only its
// main-thread work, Main(env, self, args...), which runs after StartCall;
// the frame adds the fault guard, the main-thread test, the deferred
// re-entry, the catch of the bridge exception and the zero value.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "bridge/fault_guard.hpp"
#include "bridge/host_services.hpp"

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

// The exported function is the guard around Body.
template <class R, auto Body, class... A>
R Guard(JNIEnv* env, jobject self, A... arguments) {
    if constexpr (std::is_void_v<R>) {
        auto call = [=] { Body(env, self, arguments...); };
        RunGuarded(env, call);
    } else {
        R result{};
        auto call = [=, &result] { result = Body(env, self, arguments...); };
        if (!RunGuarded(env, call)) return Zero<R>();
        return result;
    }
}

// The one catch of the bridge's exception, on either path.
template <class R, class F>
R Caught(JNIEnv* env, F body) {
    try {
        return body();
    } catch (ORVJni::ORVException& exception) {
        ORVJni::ThrowVelkException(env, exception.code);
        return Zero<R>();
    }
}

template <auto Main>
struct Native;

template <class R, class... A, R (*Main)(JNIEnv*, jobject, A...)>
struct Native<Main> {
    static R Exported(JNIEnv* env, jobject self, A... arguments) {
        return Guard<R, &Body>(env, self, arguments...);
    }

    static R Body(JNIEnv* env, jobject self, A... arguments) {
        return Caught<R>(env, [=]() -> R {
            if (!ORVJni::isInMainThread()) return Defer(env, self, arguments...);
            ORVJni::StartCall();
            return Main(env, self, arguments...);
        });
    }

    // The raw Java arguments travel to the main thread in the caller's own
    // storage; nothing is converted on this thread.
    static R Defer(JNIEnv* env, jobject self, A... arguments) {
        if constexpr (sizeof...(A) == 0) {
            return FromValue<R>(ORVJni::RunAsDeferred(env, &Thunk, self, nullptr).value);
        } else {
            const jvalue packed[] = {Pack<A>(arguments)...};
            return FromValue<R>(ORVJni::RunAsDeferred(env, &Thunk, self, packed).value);
        }
    }

    static jvalue Thunk(JNIEnv* env, jobject self, const jvalue* packed) {
        return Reenter(env, self, packed, std::index_sequence_for<A...>{});
    }

    template <std::size_t... I>
    static jvalue Reenter(JNIEnv* env, jobject self, [[maybe_unused]] const jvalue* packed,
                          std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            Exported(env, self, Unpack<A>(packed[I])...);
            return ZeroValue();
        } else {
            return ToValue<R>(Exported(env, self, Unpack<A>(packed[I])...));
        }
    }
};

// A framed native method: guard, thread test, deferral, StartCall, catch.
template <auto Main, class... A>
auto Framed(JNIEnv* env, jobject self, A... arguments) {
    return Native<Main>::Exported(env, self, arguments...);
}

// Guarded and caught, but run on the calling thread: no thread test, no
// deferral, no StartCall.
template <auto Main>
struct Unframed;

template <class R, class... A, R (*Main)(JNIEnv*, jobject, A...)>
struct Unframed<Main> {
    static R Body(JNIEnv* env, jobject self, A... arguments) {
        return Caught<R>(env, [=]() -> R { return Main(env, self, arguments...); });
    }
    static R Exported(JNIEnv* env, jobject self, A... arguments) {
        return Guard<R, &Body>(env, self, arguments...);
    }
};

template <auto Main, class... A>
auto OnCallingThread(JNIEnv* env, jobject self, A... arguments) {
    return Unframed<Main>::Exported(env, self, arguments...);
}

}  // namespace velkor::bridge
