// Linux: faults are signals, and the guard describes one by its signal
// number and the handler's siginfo_t and ucontext_t.
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include "velkor/contract/fault_record.hpp"
#include "recording/faults.hpp"
#include "recording/recording.hpp"

namespace rec {

namespace {

// Written so that no optimiser can prove the pointer null.
int* volatile g_null = nullptr;

}  // namespace

__attribute__((noinline, no_sanitize("address", "undefined"))) void WriteThroughNull() {
    *g_null = 1;
}

#if defined(__x86_64__)
// Registers a compiled function would keep for its caller, so that only the
// guard can give them back.
asm(R"(
    .pushsection .text
    .p2align 4
    .type rec_clobber_and_write_through_null, @function
rec_clobber_and_write_through_null:
    movabsq $0x0badbadbadbad001, %rbx
    movabsq $0x0badbadbadbad002, %rbp
    movabsq $0x0badbadbadbad003, %r12
    movabsq $0x0badbadbadbad004, %r13
    movabsq $0x0badbadbadbad005, %r14
    movabsq $0x0badbadbadbad006, %r15
    xorl %eax, %eax
    movl $1, (%rax)
    ud2
    .size rec_clobber_and_write_through_null, . - rec_clobber_and_write_through_null
    .popsection
)");
extern "C" void rec_clobber_and_write_through_null();

void ClobberAndWriteThroughNull() { rec_clobber_and_write_through_null(); }
#elif defined(__aarch64__)
// x19-x29 and d8-d15, as above.
asm(R"(
    .pushsection .text
    .p2align 2
    .type rec_clobber_and_write_through_null, %function
rec_clobber_and_write_through_null:
    .irp n, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29
    movz x\n, #(0xd000 + \n - 18)
    movk x\n, #0x0bad, lsl #48
    .endr
    .irp n, 8, 9, 10, 11, 12, 13, 14, 15
    fmov d\n, x19
    .endr
    mov x9, xzr
    str wzr, [x9]
    udf #0
    .size rec_clobber_and_write_through_null, . - rec_clobber_and_write_through_null
    .popsection
)");
extern "C" void rec_clobber_and_write_through_null();

void ClobberAndWriteThroughNull() { rec_clobber_and_write_through_null(); }
#else
void ClobberAndWriteThroughNull() { WriteThroughNull(); }
#endif

// Present in AddressSanitizer builds only.
extern "C" void __asan_handle_no_return() __attribute__((weak));

namespace {
std::atomic<bool> g_blocked{false};
}  // namespace

void BlockUntilCancelled() {
    // Cancellation unwinds without a throw, which would have told
    // AddressSanitizer that the frames it leaves are gone: their scopes would
    // stay poisoned under the destructors the unwinding runs.
    struct Unpoisons {
        ~Unpoisons() {
            if (__asan_handle_no_return != nullptr) __asan_handle_no_return();
        }
    } unpoisons;
    g_blocked.store(true);
    for (;;) pause();
}

bool Blocked() { return g_blocked.load(); }

#if defined(__x86_64__)
// Written out, two bytes each, so that a filter resuming after one can step
// over it.
__attribute__((noinline)) int DivideByZero() {
    int quotient = 1;
    // div ecx (F7 F1) with edx:eax = 0:1 and ecx = 0.
    __asm__ volatile("xor %%edx, %%edx\n\t.byte 0xF7, 0xF1" : "+a"(quotient) : "c"(0) : "rdx");
    return quotient;
}

__attribute__((noinline)) void ExecuteIllegalInstruction() { __asm__ volatile("ud2"); }
#elif defined(__aarch64__)
namespace {
// Written so that no optimiser can prove the divisor zero.
volatile int g_one = 1;
volatile int g_zero = 0;
}  // namespace

// sdiv gives 0 for a zero divisor, without a trap.
__attribute__((noinline, no_sanitize("undefined"))) int DivideByZero() {
    return g_one / g_zero;
}

// The permanently undefined instruction; brk, the compiler's trap, raises
// SIGTRAP instead.
__attribute__((noinline)) void ExecuteIllegalInstruction() { __asm__ volatile("udf #0"); }
#else
#error "this processor's faulting instructions"
#endif

// ud2 on x86-64, brk on aarch64.
__attribute__((noinline)) void ExecuteTrap() { __builtin_trap(); }

namespace {

void* ProtectedPage() {
    static void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return page;
}

}  // namespace

__attribute__((noinline, no_sanitize("address", "undefined"))) void WriteToProtectedPage() {
    *static_cast<volatile int*>(ProtectedPage()) = 1;
}

namespace {

// A page of an empty file: mapped, but with nothing behind it.
const volatile int* PageBeyondItsFile() {
    static void* page = [] {
        int fd = memfd_create("velkor-bus", 0);
        void* mapped = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);
        close(fd);
        return mapped;
    }();
    return static_cast<const volatile int*>(page);
}

}  // namespace

__attribute__((noinline, no_sanitize("address", "undefined"))) int ReadBeyondTheFile() {
    return *PageBeyondItsFile();
}

namespace {
void (*volatile g_nowhere)() = reinterpret_cast<void (*)()>(0x1008);
}  // namespace

__attribute__((noinline, no_sanitize("address", "undefined"))) void CallNowhere() { g_nowhere(); }

void OpenProtectedPage() { mprotect(ProtectedPage(), 4096, PROT_READ | PROT_WRITE); }

void CloseProtectedPage() { mprotect(ProtectedPage(), 4096, PROT_NONE); }

// A faulting instruction the filter resumes after is stepped over: each of
// this file's is two bytes on x86-64, and every one four on aarch64.
void FixCause(void* information) {
    auto* record = static_cast<velkor::bridge::FaultRecord*>(information);
    if (record == nullptr || record->context == nullptr) return;
    auto* context = static_cast<ucontext_t*>(record->context);
    switch (record->signal) {
        case SIGFPE:
        case SIGILL:
#if defined(__x86_64__)
            context->uc_mcontext.gregs[REG_RIP] += 2;
#else
            context->uc_mcontext.pc += 4;
#endif
            break;
        default: OpenProtectedPage(); break;
    }
}

const char* FaultName(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV";
        case SIGFPE: return "SIGFPE";
        case SIGBUS: return "SIGBUS";
        case SIGILL: return "SIGILL";
        case SIGTRAP: return "SIGTRAP";
        default: return nullptr;
    }
}

bool IsThrownCode(int code) { return code == velkor::bridge::kThrownExceptionCode; }

// While the filter runs, the thrown exception is the current one.
std::exception_ptr ThrownException(void*) { return std::current_exception(); }

bool GoodThrownRecord(void* information) {
    auto* record = static_cast<velkor::bridge::FaultRecord*>(information);
    return record != nullptr && record->signal == 0 && record->info == nullptr && record->context == nullptr;
}

bool GoodFaultRecord(int code, void* information) {
    auto* record = static_cast<velkor::bridge::FaultRecord*>(information);
    return record != nullptr && record->signal == code && record->info != nullptr && record->info->si_signo == code &&
           record->context != nullptr;
}

std::uintptr_t FaultInstruction(void* information) {
    auto* record = static_cast<velkor::bridge::FaultRecord*>(information);
    if (record == nullptr || record->context == nullptr) return 0;
    const auto* context = static_cast<const ucontext_t*>(record->context);
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(context->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(context->uc_mcontext.pc);
#else
#error "no program counter known for this processor"
#endif
}

}  // namespace rec
