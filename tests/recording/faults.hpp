// What the recording host does differently per platform: how it faults, and
// how it reads what the library's guard hands to the filter.
#pragma once

#include <exception>

namespace rec {

void WriteThroughNull();
// Where the platform's calling convention is known to it, with every
// callee-saved register overwritten first.
void ClobberAndWriteThroughNull();
// Waits at a cancellation point; Blocked() tells that it does.
void BlockUntilCancelled();
int DivideByZero();
void WriteToProtectedPage();
int ReadBeyondTheFile();
void ExecuteIllegalInstruction();
// The compiler's trap (__builtin_trap), where the platform has one apart.
void ExecuteTrap();
void CloseProtectedPage();

// "SIGSEGV", "EXCEPTION_ACCESS_VIOLATION"; null for a code it does not know.
const char* FaultName(int code);
bool IsThrownCode(int code);
// The exception a thrown record carries, null when none.
std::exception_ptr ThrownException(void* information);
bool GoodThrownRecord(void* information);
// Signal-safe.
bool GoodFaultRecord(int code, void* information);

}  // namespace rec
