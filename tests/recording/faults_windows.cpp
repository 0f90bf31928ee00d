// Windows, in either ABI: faults are structured exceptions, and the guard
// hands the filter their EXCEPTION_POINTERS. The faulting instructions are
// written out, two bytes each, so that a filter resuming after one can step
// over it. They are GNU inline assembly, which both ABIs' clang take: cl.exe
// has no inline assembly for x86-64, and its intrinsics do not say which
// bytes. How a thrown C++ exception reaches the filter differs by ABI
// (faults_windows_gnu.cpp, faults_msvc.cpp).
#include <windows.h>

#include <cstdlib>

#include "velkor/compiler.hpp"
#include "velkor/contract/fault_record.hpp"
#include "recording/faults.hpp"
#include "recording/recording.hpp"

namespace rec {
namespace {

int* volatile g_null = nullptr;

void* ProtectedPage() {
    static void* page = VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
    return page;
}

// Reserved, never committed: Windows has no bus error of a mapped file that
// a test can provoke, so this read is an access violation.
const volatile int* ReservedPage() {
    static void* page = VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_NOACCESS);
    return static_cast<const volatile int*>(page);
}

}  // namespace

VELKOR_NO_INLINE void WriteThroughNull() { *g_null = 1; }

void ClobberAndWriteThroughNull() { WriteThroughNull(); }

// No thread is cancelled here.
void BlockUntilCancelled() { std::abort(); }

bool Blocked() { return false; }

VELKOR_NO_INLINE int DivideByZero() {
    int quotient = 1;
    // div ecx (F7 F1) with edx:eax = 0:1 and ecx = 0.
    __asm__ volatile("xor %%edx, %%edx\n\t.byte 0xF7, 0xF1" : "+a"(quotient) : "c"(0) : "rdx");
    return quotient;
}

VELKOR_NO_INLINE void WriteToProtectedPage() { *static_cast<volatile int*>(ProtectedPage()) = 1; }

VELKOR_NO_INLINE int ReadBeyondTheFile() { return *ReservedPage(); }

namespace {
void (*volatile g_nowhere)() = reinterpret_cast<void (*)()>(0x1008);
}  // namespace

VELKOR_NO_INLINE void CallNowhere() { g_nowhere(); }

VELKOR_NO_INLINE void ExecuteIllegalInstruction() { __asm__ volatile("ud2"); }

// The compiler's trap on x86-64 is ud2 itself.
void ExecuteTrap() { ExecuteIllegalInstruction(); }

void OpenProtectedPage() {
    DWORD before = 0;
    VirtualProtect(ProtectedPage(), 4096, PAGE_READWRITE, &before);
}

void CloseProtectedPage() {
    DWORD before = 0;
    VirtualProtect(ProtectedPage(), 4096, PAGE_NOACCESS, &before);
}

// A thrown exception cannot resume. Where the system refuses it and offers
// it again as EXCEPTION_NONCONTINUABLE_EXCEPTION (MSVC ABI), a filter that
// resumed once takes that one, as a host's filter must.
void FixCause(void* information) {
    auto* pointers = static_cast<EXCEPTION_POINTERS*>(information);
    if (pointers == nullptr || pointers->ExceptionRecord == nullptr) return;
    switch (pointers->ExceptionRecord->ExceptionCode) {
        case EXCEPTION_INT_DIVIDE_BY_ZERO:
        case EXCEPTION_ILLEGAL_INSTRUCTION: pointers->ContextRecord->Rip += 2; break;
        case static_cast<DWORD>(velkor::bridge::kThrownExceptionCode): SetVerdict(1); break;
        default: OpenProtectedPage(); break;
    }
}

const char* FaultName(int code) {
    switch (static_cast<DWORD>(code)) {
        case EXCEPTION_ACCESS_VIOLATION: return "EXCEPTION_ACCESS_VIOLATION";
        case EXCEPTION_INT_DIVIDE_BY_ZERO: return "EXCEPTION_INT_DIVIDE_BY_ZERO";
        case EXCEPTION_ILLEGAL_INSTRUCTION: return "EXCEPTION_ILLEGAL_INSTRUCTION";
        case EXCEPTION_IN_PAGE_ERROR: return "EXCEPTION_IN_PAGE_ERROR";
        case EXCEPTION_NONCONTINUABLE_EXCEPTION: return "EXCEPTION_NONCONTINUABLE_EXCEPTION";
        default: return nullptr;
    }
}

bool IsThrownCode(int code) { return code == velkor::bridge::kThrownExceptionCode; }

bool GoodFaultRecord(int code, void* information) {
    auto* pointers = static_cast<EXCEPTION_POINTERS*>(information);
    return pointers != nullptr && pointers->ExceptionRecord != nullptr && pointers->ContextRecord != nullptr &&
           pointers->ExceptionRecord->ExceptionCode == static_cast<DWORD>(code);
}

std::uintptr_t FaultInstruction(void* information) {
    auto* pointers = static_cast<EXCEPTION_POINTERS*>(information);
    if (pointers == nullptr || pointers->ExceptionRecord == nullptr) return 0;
    return reinterpret_cast<std::uintptr_t>(pointers->ExceptionRecord->ExceptionAddress);
}

}  // namespace rec
