// Where the GNU-ABI and the MSVC-ABI builds of the library differ in what a
// test of either can see; everything else the Windows suite checks is the
// same for both.
#pragma once

#include <set>
#include <string>

namespace velkor::test::abi {

#if defined(_MSC_VER)
// Every C++ exception is a structured one, raised by the runtime. Resumed, it
// is refused by the system, which offers the filter
// EXCEPTION_NONCONTINUABLE_EXCEPTION.
inline constexpr bool kResumedThrowIsOfferedAgain = true;
// DisableThreadLibraryCalls succeeds: the library has no static TLS.
inline constexpr bool kThreadNotificationsTurnOff = true;
// The runtime DLLs of an MSVC /MD build; msvcp140 for std::uncaught_exceptions.
inline const std::set<std::string> kSystemImports = {"kernel32.dll", "vcruntime140.dll", "ucrtbase.dll", "msvcp140.dll"};
#else
// The guard raises a caught C++ exception itself, and takes a resume verdict
// for it without asking the filter again.
inline constexpr bool kResumedThrowIsOfferedAgain = false;
// A MinGW DLL has a TLS directory: DisableThreadLibraryCalls fails.
inline constexpr bool kThreadNotificationsTurnOff = false;
inline const std::set<std::string> kSystemImports = {"kernel32.dll", "msvcrt.dll"};
#endif

}  // namespace velkor::test::abi
