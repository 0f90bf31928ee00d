#include "host/fault_memory.hpp"

#include <cxxabi.h>
#include <link.h>
#include <ucontext.h>

#include <atomic>
#include <cstdint>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "bridge/fault_record.hpp"

namespace velkor::host {
namespace {

struct SignalMemory {
    int signal;
    int code;
    void* address;
};

// Initial-exec so that touching it inside a signal handler never allocates.
__attribute__((tls_model("initial-exec"))) thread_local SignalMemory t_signal{};
thread_local std::string t_thrown;  // only touched outside signal handlers

std::string Demangled(const char* name) {
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && readable != nullptr ? readable : name;
    std::free(readable);
    return result;
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV (invalid memory access)";
        case SIGBUS: return "SIGBUS (bus error)";
        case SIGFPE: return "SIGFPE (arithmetic fault)";
        case SIGILL: return "SIGILL (illegal instruction)";
        default: return "signal";
    }
}

// The executable segments of the JVM's library; written once, before any
// guarded call, read inside signal handlers.
struct CodeRange {
    std::uintptr_t begin;
    std::uintptr_t end;
};
constexpr int kMaxRanges = 8;
CodeRange g_jvm_code[kMaxRanges];
std::atomic<int> g_jvm_ranges{0};

struct Search {
    std::uintptr_t address;
    int found;
    CodeRange ranges[kMaxRanges];
};

int CollectCodeOf(dl_phdr_info* info, std::size_t, void* data) {
    auto& search = *static_cast<Search*>(data);
    bool holds = false;
    int count = 0;
    CodeRange ranges[kMaxRanges];
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD) continue;
        const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr, end = begin + segment.p_memsz;
        if (search.address >= begin && search.address < end) holds = true;
        if ((segment.p_flags & PF_X) != 0 && count < kMaxRanges) ranges[count++] = {begin, end};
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
    return 0;
#endif
}

}  // namespace

void RememberJvmCode(const void* function) {
    Search search{reinterpret_cast<std::uintptr_t>(function), 0, {}};
    dl_iterate_phdr(&CollectCodeOf, &search);
    for (int i = 0; i < search.found; ++i) g_jvm_code[i] = search.ranges[i];
    g_jvm_ranges.store(search.found, std::memory_order_release);
}

bool IsThrownException(int code, const void*) { return code == bridge::kThrownExceptionCode; }

bool IsFault(int code) { return code == SIGSEGV || code == SIGBUS || code == SIGFPE || code == SIGILL; }

bool FaultIsInJvmCode(const void* exception_information) {
    const auto* record = static_cast<const bridge::FaultRecord*>(exception_information);
    if (record == nullptr || record->context == nullptr) return false;
    const std::uintptr_t pc = InstructionOf(record->context);
    const int count = g_jvm_ranges.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i) {
        if (pc >= g_jvm_code[i].begin && pc < g_jvm_code[i].end) return true;
    }
    return false;
}

void RememberFault(int signal, const void* exception_information) {
    const auto* record = static_cast<const bridge::FaultRecord*>(exception_information);
    const siginfo_t* info = record != nullptr ? record->info : nullptr;
    t_signal.signal = signal;
    t_signal.code = info != nullptr ? info->si_code : 0;
    t_signal.address = info != nullptr ? info->si_addr : nullptr;
}

// While the filter runs, the thrown exception is the current one.
void RememberThrownException(const void*) {
    t_signal = SignalMemory{};
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        t_thrown = Demangled(typeid(e).name()) + ": " + e.what();
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        t_thrown = type != nullptr ? Demangled(type->name()) : "an exception of unknown type";
    }
}

int LastFaultSignal() { return t_signal.signal; }

std::string DescribeLastFault() {
    if (t_signal.signal == 0) {
        if (t_thrown.empty()) return "native fault of unknown origin caught in a host call";
        return "C++ exception caught in a host call: " + t_thrown;
    }
    char text[160];
    std::snprintf(text, sizeof text, "native fault caught in a host call: %s, signal %d, code %d, address %p",
                  SignalName(t_signal.signal), t_signal.signal, t_signal.code, t_signal.address);
    return text;
}

}  // namespace velkor::host
