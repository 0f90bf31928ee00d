#include "host/fault_memory.hpp"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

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

}  // namespace

void RememberSignal(int signal, const siginfo_t* info) {
    t_signal.signal = signal;
    t_signal.code = info != nullptr ? info->si_code : 0;
    t_signal.address = info != nullptr ? info->si_addr : nullptr;
}

void RememberThrownException() {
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
