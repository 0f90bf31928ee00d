// What the fault guard hands to ORV_wnt_jni_exception as its exception
// information. Linux has no structured exceptions, so the guard describes a
// fault by its signal and a thrown C++ exception by a fixed code.
#pragma once

#include <csignal>

namespace velkor::bridge {

// Code offered for a thrown C++ exception; faults are offered with their
// signal number. While the filter runs, std::current_exception() is the
// thrown exception.
inline constexpr int kThrownExceptionCode = 0x43505058;  // "CPPX"

struct FaultRecord {
    int signal;          // signal number, or 0 for a thrown exception
    siginfo_t* info;     // null for a thrown exception
    void* context;       // ucontext_t*, null for a thrown exception
};

}  // namespace velkor::bridge
