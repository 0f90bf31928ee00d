// What the fault filter caught last on this thread, for the Java exception
// that the handler raises afterwards on the same thread. The exception
// information is the platform's (velkor/contract/fault_record.hpp), read only here.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace velkor::host {

// Whether the filter is offered a C++ exception that left a method body, or
// a native fault the guards may take.
bool IsThrownException(int code, const void* exception_information);
bool IsFault(int code);

// Async-signal-safe: the filter may run inside the signal handler.
void RememberFault(int code, const void* exception_information);
// Called while the filter runs, for a thrown exception.
void RememberThrownException(const void* exception_information);

// Remembers where the code of the library holding `function` lies (the JVM's,
// given one of its JNI functions). Not signal-safe; call it once at start.
void RememberJvmCode(const void* function);
// Async-signal-safe: whether the faulting instruction lies in the JVM's own code.
bool FaultIsInJvmCode(const void* exception_information);

// The signal or exception code; 0 after a thrown exception.
int LastFaultSignal();
// The faulting instruction's address; null after a thrown exception, or
// where the processor's context is not known.
const void* LastFaultInstruction();
// What was caught, without where: "SIGSEGV (invalid memory access), signal
// 11, code 1, address (nil)", or a thrown exception's "type: what"; empty
// when nothing was.
std::string LastFaultKind();
// The Java exception's message (host/fault_site.cpp).
std::string DescribeLastFault();

// Shared by the platforms' memories.
std::string DescribeThrown(const std::exception_ptr& thrown);  // "type: what"
struct CodeRange {
    std::uintptr_t begin;
    std::uintptr_t end;
};
inline constexpr int kMaxJvmCodeRanges = 8;
void KeepJvmCode(const CodeRange* ranges, int count);
bool InJvmCode(std::uintptr_t pc);  // async-signal-safe

}  // namespace velkor::host
