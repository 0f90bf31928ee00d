// The guard's mechanism on Linux x86-64: an entry of a few instructions of
// assembly (guard_entry.cpp) whose stack frame is the guard's record, and a
// taken fault resumes there by the signal context the handler edits.
#pragma once

#include <jni.h>
#include <cxxabi.h>

#include <cstdint>
#include <type_traits>

#include "bridge/guard_call.hpp"
#include "bridge/guard_catch.hpp"
#include "bridge/held_texts.hpp"
#include "bridge/posix/guard_thread.hpp"
#include "velkor/compiler.hpp"

namespace velkor::bridge::detail {

struct GuardRecord : GuardRecordHead {
    // What the entry found in rbx, rbp, r12-r15; the record itself is where
    // the entry's stack pointer was.
    std::uint64_t saved[6];
};

// The entry's stack frame is the record, and what the entry reads of the
// thread block is at these offsets.
inline constexpr int kGuardFrame = 120;  // FRAME in guard_entry.cpp
static_assert(sizeof(GuardRecord) == kGuardFrame && kGuardFrame % 16 == 8);
// saved follows the head, which ends at 72.
static_assert(__builtin_offsetof(GuardRecordHead, outer) == 0 &&
              __builtin_offsetof(GuardRecordHead, texts) + __builtin_offsetof(HeldTexts, held) == 8 &&
              __builtin_offsetof(GuardRecordHead, texts) + __builtin_offsetof(HeldTexts, texts) == 16 &&
              __builtin_offsetof(GuardRecordHead, exceptions_at_entry) == 48 &&
              __builtin_offsetof(GuardRecordHead, env) == 64 && sizeof(GuardRecordHead) == 72 &&
              sizeof(GuardRecord) == sizeof(GuardRecordHead) + sizeof(GuardRecord::saved));
// The entry copies the runtime's record as 16 bytes.
static_assert(sizeof(abi::__cxa_eh_globals) == 16);
static_assert(__builtin_offsetof(ThreadGuards, innermost) == 0 && __builtin_offsetof(ThreadGuards, exceptions) == 8);

}  // namespace velkor::bridge::detail

// The entries, by the register that carries the body: the next integer
// argument after the method's own, or the next floating-point one when all
// six integer registers are taken. Each runs body(arguments...) inside a
// guard and returns what it returns; a zero value after a taken fault.
extern "C" {
__attribute__((visibility("hidden"))) void velkor_guard_rdx();
__attribute__((visibility("hidden"))) void velkor_guard_rcx();
__attribute__((visibility("hidden"))) void velkor_guard_r8();
__attribute__((visibility("hidden"))) void velkor_guard_r9();
__attribute__((visibility("hidden"))) void velkor_guard_xmm0();
__attribute__((visibility("hidden"))) void velkor_guard_xmm1();
__attribute__((visibility("hidden"))) void velkor_guard_xmm2();
__attribute__((visibility("hidden"))) void velkor_guard_xmm3();
__attribute__((visibility("hidden"))) void velkor_guard_xmm4();
__attribute__((visibility("hidden"))) void velkor_guard_xmm5();
__attribute__((visibility("hidden"))) void velkor_guard_xmm6();
__attribute__((visibility("hidden"))) void velkor_guard_xmm7();
// Where the handler resumes a taken fault, the record at the stack pointer.
__attribute__((visibility("hidden"))) void velkor_guard_landing();
}

namespace velkor::bridge::detail {
inline constexpr void (*kIntegerEntries[])() = {nullptr, nullptr, velkor_guard_rdx, velkor_guard_rcx,
                                                velkor_guard_r8, velkor_guard_r9};
inline constexpr void (*kFloatingEntries[])() = {velkor_guard_xmm0, velkor_guard_xmm1, velkor_guard_xmm2,
                                                 velkor_guard_xmm3, velkor_guard_xmm4, velkor_guard_xmm5,
                                                 velkor_guard_xmm6, velkor_guard_xmm7};

// Where the body travels: the first integer argument register after the
// method's own (env and self included), or, when all six are taken, the
// first vector register after its doubles. The entry pushes its record
// between the caller's frame and the body, so a signature with any argument
// on the stack, or no register left for the body, never takes it: the
// portable guard serves it, with the same catch.
template <class... A>
struct EntryRegister {
    static constexpr int integer = 2 + (0 + ... + !std::is_floating_point_v<A>);
    static constexpr int floating = (0 + ... + std::is_floating_point_v<A>);
    static constexpr bool in_integer = integer < 6 && floating <= 8;
    static constexpr bool in_vector = integer == 6 && floating < 8;
    static constexpr void (*entry)() = in_integer  ? kIntegerEntries[integer < 6 ? integer : 0]
                                       : in_vector ? kFloatingEntries[floating < 8 ? floating : 0]
                                                   : nullptr;
};

// The guarded half as the entry runs it: whatever leaves it but the bridge's
// own exception is met here, inside the guard.
template <class R, auto Guarded, class... A>
R Caught(JNIEnv* env, jobject self, A... arguments) {
    return CatchingForeign<R>(env, [=] { return Guarded(env, self, arguments...); });
}

// The entry called with the body after the method's own arguments. Not as a
// tail call: the host finds the exported function on the stack above its
// body (the empty statement after the call keeps the frame).
template <class R, class... P>
VELKOR_FORCE_INLINE R CallEntry(void (*entry)(), P... arguments) {
    using Entry = R (*)(P...);
    if constexpr (std::is_void_v<R>) {
        reinterpret_cast<Entry>(entry)(arguments...);
        asm volatile("");
    } else {
        const R result = reinterpret_cast<Entry>(entry)(arguments...);
        asm volatile("");
        return result;
    }
}

// The guarded half inside the guard: through the entry where the signature
// allows, else through the portable closure.
template <class R, auto Guarded, class... A>
VELKOR_FORCE_INLINE R EnterGuard(JNIEnv* env, jobject self, A... arguments) {
    using Registers = EntryRegister<A...>;
    constexpr R (*body)(JNIEnv*, jobject, A...) = &Caught<R, Guarded, A...>;
    if constexpr (Registers::in_integer)
        return CallEntry<R>(Registers::entry, env, self, arguments..., body);
    else if constexpr (Registers::in_vector)
        return CallEntry<R>(Registers::entry, env, self, arguments..., __builtin_bit_cast(double, body));
    else
        return ThroughClosure<R, Guarded>(env, self, arguments...);
}

}  // namespace velkor::bridge::detail
