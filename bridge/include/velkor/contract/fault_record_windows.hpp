// On Windows the guard is a structured-exception handler: the filter gets the
// exception code and the EXCEPTION_POINTERS of the exception itself.
#pragma once

#include <windows.h>

#include <exception>

namespace velkor::bridge {

// In the GNU ABI, a C++ exception other than the bridge's own that leaves a
// method body is raised again as a structured exception with this code (the
// one MSVC gives every C++ exception), noncontinuable, with one parameter: the
// address of a std::exception_ptr that holds it while the filter runs. In the
// MSVC ABI the exception is that structured exception itself, with four.
inline constexpr int kThrownExceptionCode = static_cast<int>(0xE06D7363);

inline const std::exception_ptr* ThrownException(const EXCEPTION_POINTERS* pointers) {
    const EXCEPTION_RECORD* record = pointers != nullptr ? pointers->ExceptionRecord : nullptr;
    if (record == nullptr || record->ExceptionCode != static_cast<DWORD>(kThrownExceptionCode) || record->NumberParameters != 1) return nullptr;
    return reinterpret_cast<const std::exception_ptr*>(record->ExceptionInformation[0]);
}

}  // namespace velkor::bridge
