/*
 * Keeps, for each thread, what the POSIX fault filter caught last, so that the Java exception
 * raised afterwards can name it. A signal is stored in t_signal as plain numbers and pointers. A
 * thrown C++ exception is stored in t_thrown as text with t_signal zeroed, so signal number 0
 * tells the readers which of the two to use. Separately, the JVM's code ranges are collected
 * through the dynamic linker, and the instruction address from a signal's saved context is
 * compared with them.
 */
#include "host/fault_memory.hpp"

#include <link.h>
#include <ucontext.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <exception>

#include "velkor/contract/fault_record.hpp"

namespace velkor::host {
namespace {

// Plain data, so filling it inside a signal handler runs no constructor and allocates nothing.
// Signal 0 means a thrown exception, or nothing caught yet.
struct SignalMemory {
    int signal;
    int code;
    void* address;      // the address the access meant
    const void* instruction;  // the faulting instruction, null where unknown
};

// Initial-exec so that touching it inside a signal handler never allocates.
__attribute__((tls_model("initial-exec"))) thread_local SignalMemory t_signal{};
thread_local std::string t_thrown;  // only touched outside signal handlers

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV (invalid memory access)";
        case SIGBUS: return "SIGBUS (bus error)";
        case SIGFPE: return "SIGFPE (arithmetic fault)";
        case SIGILL: return "SIGILL (illegal instruction)";
        case SIGTRAP: return "SIGTRAP (trap instruction)";
        default: return "signal";
    }
}

struct Search {
    std::uintptr_t address;
    int found;
    CodeRange ranges[kMaxJvmCodeRanges];
};

// dl_iterate_phdr calls this for one loaded object after another until it returns nonzero.
// Executable segments are gathered before it is known whether this object holds the address, which
// may lie in a later segment; they reach the search only if it does.
int CollectCodeOf(dl_phdr_info* info, std::size_t, void* data) {
    auto& search = *static_cast<Search*>(data);
    bool holds = false;
    int count = 0;
    CodeRange ranges[kMaxJvmCodeRanges];
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD) continue;
        // p_vaddr is relative to the load address: dlpi_addr 0x7f0000000000, p_vaddr 0x1000 and
        // p_memsz 0x500 give 0x7f0000001000 up to, not including, 0x7f0000001500.
        const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr, end = begin + segment.p_memsz;
        if (search.address >= begin && search.address < end) holds = true;
        if ((segment.p_flags & PF_X) != 0 && count < kMaxJvmCodeRanges) ranges[count++] = {begin, end};
    }
    if (!holds) return 0;
    search.found = count;
    for (int i = 0; i < count; ++i) search.ranges[i] = ranges[i];
    return 1;
}

std::uintptr_t InstructionOf(const void* context) {
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(uc->uc_mcontext.pc);
#else
    (void)uc;
    // RememberFault turns this 0 into a null instruction, which the readers take as unknown.
    return 0;
#endif
}

}  // namespace

void RememberJvmCode(const void* function) {
    // found starts at 0, so when no object holds the address no range is kept and FaultIsInJvmCode
    // answers false.
    Search search{reinterpret_cast<std::uintptr_t>(function), 0, {}};
    dl_iterate_phdr(&CollectCodeOf, &search);
    KeepJvmCode(search.ranges, search.found);
}

bool IsThrownException(int code, const void*) { return code == bridge::kThrownExceptionCode; }

// The signals the library's guard takes on this processor: aarch64's
// compiler trap, brk, raises SIGTRAP.
bool IsFault(int code) {
    if (code == SIGSEGV || code == SIGBUS || code == SIGFPE || code == SIGILL) return true;
#if defined(__aarch64__)
    return code == SIGTRAP;
#else
    return false;
#endif
}

bool FaultIsInJvmCode(const void* exception_information) {
    const auto* record = static_cast<const bridge::FaultRecord*>(exception_information);
    if (record == nullptr || record->context == nullptr) return false;
    return InJvmCode(InstructionOf(record->context));
}

// t_thrown is left as it is, because a string must not be touched in a signal handler; the nonzero
// signal hides its old text from LastFaultKind.
void RememberFault(int signal, const void* exception_information) {
    const auto* record = static_cast<const bridge::FaultRecord*>(exception_information);
    const siginfo_t* info = record != nullptr ? record->info : nullptr;
    t_signal.signal = signal;
    t_signal.code = info != nullptr ? info->si_code : 0;
    t_signal.address = info != nullptr ? info->si_addr : nullptr;
    t_signal.instruction = record != nullptr && record->context != nullptr
                               ? reinterpret_cast<const void*>(InstructionOf(record->context))
                               : nullptr;
}

// While the filter runs, the thrown exception is the current one.
void RememberThrownException(const void*) {
    t_signal = SignalMemory{};
    t_thrown = DescribeThrown(std::current_exception());
}

int LastFaultSignal() { return t_signal.signal; }

const void* LastFaultInstruction() { return t_signal.instruction; }

std::string LastFaultKind() {
    if (t_signal.signal == 0) return t_thrown;
    char text[160];
    std::snprintf(text, sizeof text, "%s, signal %d, code %d, address %p", SignalName(t_signal.signal),
                  t_signal.signal, t_signal.code, t_signal.address);
    return text;
}

}  // namespace velkor::host
