// The recording host's faults in the MSVC ABI. Faults are structured
// exceptions as in any Windows build; a C++ exception is one too, code
// 0xE06D7363 with four parameters (magic, object, ThrowInfo, image base),
// which the filter turns back into the exception it is. The faulting
// instructions are written out, two bytes each, so that a filter resuming
// after one can step over it.
#include <windows.h>

#include <cstdlib>

#include "recording/faults.hpp"
#include "recording/recording.hpp"

namespace rec {
namespace {

constexpr DWORD kCxxCode = 0xE06D7363;
constexpr ULONG_PTR kCxxMagic = 0x19930520;
constexpr DWORD kNoncontinuable = 0xC0000025;  // resuming a C++ exception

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

const EXCEPTION_RECORD* CxxRecord(void* information) {
    auto* pointers = static_cast<EXCEPTION_POINTERS*>(information);
    const EXCEPTION_RECORD* record = pointers != nullptr ? pointers->ExceptionRecord : nullptr;
    if (record == nullptr || record->ExceptionCode != kCxxCode || record->NumberParameters != 4 ||
        record->ExceptionInformation[0] != kCxxMagic)
        return nullptr;
    return record;
}

}  // namespace

__attribute__((noinline)) void WriteThroughNull() { *g_null = 1; }

void ClobberAndWriteThroughNull() { WriteThroughNull(); }

// No thread is cancelled here.
void BlockUntilCancelled() { std::abort(); }

bool Blocked() { return false; }

__attribute__((noinline)) int DivideByZero() {
    int quotient = 1;
    // div ecx (F7 F1) with edx:eax = 0:1 and ecx = 0.
    __asm__ volatile("xor %%edx, %%edx\n\t.byte 0xF7, 0xF1" : "+a"(quotient) : "c"(0) : "rdx");
    return quotient;
}

__attribute__((noinline)) void WriteToProtectedPage() { *static_cast<volatile int*>(ProtectedPage()) = 1; }

__attribute__((noinline)) int ReadBeyondTheFile() { return *ReservedPage(); }

__attribute__((noinline)) void ExecuteIllegalInstruction() { __asm__ volatile("ud2"); }

void OpenProtectedPage() {
    DWORD before = 0;
    VirtualProtect(ProtectedPage(), 4096, PAGE_READWRITE, &before);
}

void CloseProtectedPage() {
    DWORD before = 0;
    VirtualProtect(ProtectedPage(), 4096, PAGE_NOACCESS, &before);
}

// A C++ exception cannot resume: the system offers it again as
// EXCEPTION_NONCONTINUABLE_EXCEPTION, and a filter that resumed once takes
// that one, as a host's filter must.
void FixCause(void* information) {
    auto* pointers = static_cast<EXCEPTION_POINTERS*>(information);
    if (pointers == nullptr || pointers->ExceptionRecord == nullptr) return;
    switch (pointers->ExceptionRecord->ExceptionCode) {
        case EXCEPTION_INT_DIVIDE_BY_ZERO:
        case EXCEPTION_ILLEGAL_INSTRUCTION: pointers->ContextRecord->Rip += 2; break;
        case kCxxCode: SetVerdict(1); break;
        default: OpenProtectedPage(); break;
    }
}

const char* FaultName(int code) {
    switch (static_cast<DWORD>(code)) {
        case EXCEPTION_ACCESS_VIOLATION: return "EXCEPTION_ACCESS_VIOLATION";
        case EXCEPTION_INT_DIVIDE_BY_ZERO: return "EXCEPTION_INT_DIVIDE_BY_ZERO";
        case EXCEPTION_ILLEGAL_INSTRUCTION: return "EXCEPTION_ILLEGAL_INSTRUCTION";
        case EXCEPTION_IN_PAGE_ERROR: return "EXCEPTION_IN_PAGE_ERROR";
        case kNoncontinuable: return "EXCEPTION_NONCONTINUABLE_EXCEPTION";
        default: return nullptr;
    }
}

bool IsThrownCode(int code) { return static_cast<DWORD>(code) == kCxxCode; }

// The thrown object and its ThrowInfo, as the runtime's own exception_ptr.
std::exception_ptr ThrownException(void* information) {
    const EXCEPTION_RECORD* record = CxxRecord(information);
    if (record == nullptr) return nullptr;
    return std::__copy_exception_ptr(reinterpret_cast<void*>(record->ExceptionInformation[1]),
                                     reinterpret_cast<const void*>(record->ExceptionInformation[2]));
}

// What the MSVC runtime raises for every throw: noncontinuable, with the
// image base of the module that threw it, which is never the library: it
// raises nothing of its own.
bool GoodThrownRecord(void* information) {
    const EXCEPTION_RECORD* record = CxxRecord(information);
    auto* pointers = static_cast<EXCEPTION_POINTERS*>(information);
    const auto library = reinterpret_cast<ULONG_PTR>(GetModuleHandleW(L"velkorjava_cadcaeprep.dll"));
    return record != nullptr && pointers->ContextRecord != nullptr &&
           (record->ExceptionFlags & EXCEPTION_NONCONTINUABLE) != 0 && record->ExceptionInformation[1] != 0 &&
           record->ExceptionInformation[2] != 0 && record->ExceptionInformation[3] != 0 &&
           record->ExceptionInformation[3] != library;
}

bool GoodFaultRecord(int code, void* information) {
    auto* pointers = static_cast<EXCEPTION_POINTERS*>(information);
    return pointers != nullptr && pointers->ExceptionRecord != nullptr && pointers->ContextRecord != nullptr &&
           pointers->ExceptionRecord->ExceptionCode == static_cast<DWORD>(code);
}

}  // namespace rec
