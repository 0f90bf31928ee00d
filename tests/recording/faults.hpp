// What the recording host does differently per platform: how it faults, and
// how it reads what the library's guard hands to the filter.
#pragma once

#include <cstdint>
#include <exception>

#include "recording/recording.hpp"

namespace rec {

// Exported, so that a fault's site can name them.
REC_API void WriteThroughNull();
// Where the platform's calling convention is known to it, with every
// callee-saved register overwritten first.
void ClobberAndWriteThroughNull();
// Waits at a cancellation point; Blocked() tells that it does.
void BlockUntilCancelled();
REC_API int DivideByZero();
REC_API void WriteToProtectedPage();
REC_API int ReadBeyondTheFile();
REC_API void ExecuteIllegalInstruction();
// Calls 0x1008, below the lowest address a system maps.
void CallNowhere();
// The compiler's trap (__builtin_trap), where the platform has one apart.
REC_API void ExecuteTrap();
void CloseProtectedPage();

// "SIGSEGV", "EXCEPTION_ACCESS_VIOLATION"; null for a code it does not know.
const char* FaultName(int code);
bool IsThrownCode(int code);
// The exception a thrown record carries, null when none.
std::exception_ptr ThrownException(void* information);
bool GoodThrownRecord(void* information);
// Signal-safe.
bool GoodFaultRecord(int code, void* information);
// The faulting instruction's address in a fault's record. Signal-safe.
std::uintptr_t FaultInstruction(void* information);

}  // namespace rec
