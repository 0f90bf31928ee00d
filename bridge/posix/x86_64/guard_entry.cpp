// The guard's entry on Linux x86-64. The exported function calls it with
// its own arguments and the body after them; the entry's frame is the guard
// record (guard_mechanism.hpp checks the offsets), the body is called with the
// arguments as they came, and its result goes back to the exported
// function's caller untouched. A taken fault comes back at the landing with
// the callee-saved registers and the stack pointer the entry saw, set by the
// signal handler in the interrupted context.
//
// The unwind directives let an exception the body's catch lets go, and
// thread cancellation, pass through the entry.
#include "bridge/posix/x86_64/guard_entry.hpp"

#include <ucontext.h>

#include "bridge/guard_call.hpp"
#include "bridge/guard_catch.hpp"
#include "bridge/posix/guard_thread.hpp"

asm(R"(
    .set FRAME, 120
    .set TEXTS, 32
    .set INNERMOST, 0
    .set EXCEPTIONS, 8

    .pushsection .text

# The record is pushed from its end down: the callee-saved registers, env,
# the exception state, room for the texts, their count, and the outer guard.
# load: what puts the body in \body first, if it is not there already.
.macro VELKOR_GUARD name, body, load=
    .globl \name
    .hidden \name
    .type \name, @function
    .p2align 4
\name:
    .cfi_startproc
    movq velkor_guard_thread@gottpoff(%rip), %rax
    movq %fs:EXCEPTIONS(%rax), %r10
    testq %r10, %r10
    jz 2f
1:  pushq %r15
    .cfi_adjust_cfa_offset 8
    pushq %r14
    .cfi_adjust_cfa_offset 8
    pushq %r13
    .cfi_adjust_cfa_offset 8
    pushq %r12
    .cfi_adjust_cfa_offset 8
    pushq %rbp
    .cfi_adjust_cfa_offset 8
    pushq %rbx
    .cfi_adjust_cfa_offset 8
    pushq %rdi
    .cfi_adjust_cfa_offset 8
    # The thread's exception state as the landing must give it back.
    pushq 8(%r10)
    .cfi_adjust_cfa_offset 8
    pushq (%r10)
    .cfi_adjust_cfa_offset 8
    subq $TEXTS, %rsp
    .cfi_adjust_cfa_offset TEXTS
    pushq $0
    .cfi_adjust_cfa_offset 8
    pushq %fs:INNERMOST(%rax)
    .cfi_adjust_cfa_offset 8
    movq %rsp, %fs:INNERMOST(%rax)
    \load
    call *\body
    # rax, rdx and xmm0 may hold the result; the body kept the registers
    # pushed above.
    movq velkor_guard_thread@gottpoff(%rip), %rsi
    popq %fs:INNERMOST(%rsi)
    .cfi_adjust_cfa_offset -8
    addq $FRAME - 8, %rsp
    .cfi_adjust_cfa_offset -(FRAME - 8)
    ret
2:  subq $8, %rsp
    .cfi_adjust_cfa_offset 8
    call velkor_guard_first
    addq $8, %rsp
    .cfi_adjust_cfa_offset -8
    movq %rax, %r10
    movq velkor_guard_thread@gottpoff(%rip), %rax
    jmp 1b
    .cfi_endproc
    .size \name, . - \name
.endm

    VELKOR_GUARD velkor_guard_rdx, %rdx
    VELKOR_GUARD velkor_guard_rcx, %rcx
    VELKOR_GUARD velkor_guard_r8, %r8
    VELKOR_GUARD velkor_guard_r9, %r9
    .irp n, 0, 1, 2, 3, 4, 5, 6, 7
    VELKOR_GUARD velkor_guard_xmm\n, %r11, "movq %xmm\n, %r11"
    .endr

# The thread's first guard: installs the handlers and returns the runtime's
# exception record, keeping every argument register.
    .type velkor_guard_first, @function
    .p2align 4
velkor_guard_first:
    .cfi_startproc
    subq $184, %rsp
    .cfi_adjust_cfa_offset 184
    movq %rdi, 0(%rsp)
    movq %rsi, 8(%rsp)
    movq %rdx, 16(%rsp)
    movq %rcx, 24(%rsp)
    movq %r8, 32(%rsp)
    movq %r9, 40(%rsp)
    movups %xmm0, 48(%rsp)
    movups %xmm1, 64(%rsp)
    movups %xmm2, 80(%rsp)
    movups %xmm3, 96(%rsp)
    movups %xmm4, 112(%rsp)
    movups %xmm5, 128(%rsp)
    movups %xmm6, 144(%rsp)
    movups %xmm7, 160(%rsp)
    call velkor_guard_first_on_thread
    movq 0(%rsp), %rdi
    movq 8(%rsp), %rsi
    movq 16(%rsp), %rdx
    movq 24(%rsp), %rcx
    movq 32(%rsp), %r8
    movq 40(%rsp), %r9
    movups 48(%rsp), %xmm0
    movups 64(%rsp), %xmm1
    movups 80(%rsp), %xmm2
    movups 96(%rsp), %xmm3
    movups 112(%rsp), %xmm4
    movups 128(%rsp), %xmm5
    movups 144(%rsp), %xmm6
    movups 160(%rsp), %xmm7
    addq $184, %rsp
    .cfi_adjust_cfa_offset -184
    ret
    .cfi_endproc
    .size velkor_guard_first, . - velkor_guard_first

# A taken fault, in the entry's frame: the slow part in C++, then the zero
# value to the exported function's caller.
    .globl velkor_guard_landing
    .hidden velkor_guard_landing
    .type velkor_guard_landing, @function
    .p2align 4
velkor_guard_landing:
    .cfi_startproc
    .cfi_def_cfa_offset FRAME + 8
    movq %rsp, %rdi
    call velkor_guard_land
    xorl %eax, %eax
    xorl %edx, %edx
    xorps %xmm0, %xmm0
    addq $FRAME, %rsp
    .cfi_adjust_cfa_offset -FRAME
    ret
    .cfi_endproc
    .size velkor_guard_landing, . - velkor_guard_landing
    .popsection
)");

namespace velkor::bridge {

using detail::GuardRecord;
using detail::t_guards;

// The kernel's return from the handler then restores the registers the
// entry saved, its stack pointer and the mask the fault interrupted.
void detail::TakeFault(GuardRecord& guard, void* context) {
    greg_t* registers = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
    registers[REG_RIP] = reinterpret_cast<greg_t>(&velkor_guard_landing);
    registers[REG_RSP] = reinterpret_cast<greg_t>(&guard);
    registers[REG_RBX] = static_cast<greg_t>(guard.saved[0]);
    registers[REG_RBP] = static_cast<greg_t>(guard.saved[1]);
    registers[REG_R12] = static_cast<greg_t>(guard.saved[2]);
    registers[REG_R13] = static_cast<greg_t>(guard.saved[3]);
    registers[REG_R14] = static_cast<greg_t>(guard.saved[4]);
    registers[REG_R15] = static_cast<greg_t>(guard.saved[5]);
}

// Where a taken fault resumes, on the guard's own stack frame, with the
// guard still the innermost one: a FreeText that faults here resumes here
// again, and the texts left are freed then.
extern "C" __attribute__((visibility("hidden"))) void velkor_guard_land(GuardRecord* guard) {
    t_guards.offering = false;
    while (TEXT_s* text = guard->texts.Take()) detail::FreeTextQuietly(text);
    detail::RestoreExceptions(*guard);
    t_guards.innermost = guard->outer;
    detail::RaiseFault(guard->env);
}

namespace {

bool RunCaught(JNIEnv* env, GuardedCall call, void* context) {
    return detail::CatchingForeign<bool>(env, [=] {
        call(context);
        return true;
    });
}

}  // namespace

bool RunGuarded(JNIEnv* env, GuardedCall call, void* context) {
    using Entry = bool (*)(JNIEnv*, GuardedCall, void*, decltype(&RunCaught));
    return reinterpret_cast<Entry>(&velkor_guard_rcx)(env, call, context, &RunCaught);
}

}  // namespace velkor::bridge
