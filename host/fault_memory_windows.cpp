// Windows: faults come as exception codes with their EXCEPTION_POINTERS. A
// thrown C++ exception is, in the MSVC ABI, that structured exception
// itself; in the GNU ABI it is the guard's own raise, which carries it.
#include "host/fault_memory.hpp"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <exception>

#include "velkor/contract/fault_record.hpp"

namespace velkor::host {
namespace {

struct FaultMemory {
    DWORD code;
    ULONG_PTR access;   // access violation: 0 read, 1 write, 8 execute
    ULONG_PTR address;  // the address the access meant
    const void* instruction;  // the faulting instruction
};

thread_local FaultMemory t_fault{};
thread_local std::string t_thrown;

#if defined(_MSC_VER)
// Code 0xE06D7363 with four parameters: the runtime's magic, the object, its
// ThrowInfo and the image base of the module that threw it.
const EXCEPTION_RECORD* ThrownRecord(const void* exception_information) {
    const auto* pointers = static_cast<const EXCEPTION_POINTERS*>(exception_information);
    const EXCEPTION_RECORD* record = pointers != nullptr ? pointers->ExceptionRecord : nullptr;
    if (record == nullptr || record->ExceptionCode != static_cast<DWORD>(bridge::kThrownExceptionCode) ||
        record->NumberParameters != 4 || record->ExceptionInformation[0] != 0x19930520)
        return nullptr;
    return record;
}

// The exception as the runtime's own exception_ptr, from its object and type.
std::exception_ptr Thrown(const void* exception_information) {
    const EXCEPTION_RECORD* record = ThrownRecord(exception_information);
    if (record == nullptr) return nullptr;
    return std::__copy_exception_ptr(reinterpret_cast<void*>(record->ExceptionInformation[1]),
                                     reinterpret_cast<const void*>(record->ExceptionInformation[2]));
}
#else
// The guard raised it after its catch ended: the record carries it.
std::exception_ptr Thrown(const void* exception_information) {
    const std::exception_ptr* thrown =
        bridge::ThrownException(static_cast<const EXCEPTION_POINTERS*>(exception_information));
    return thrown != nullptr ? *thrown : std::exception_ptr();
}
#endif

const char* CodeName(DWORD code) {
    switch (code) {
        case EXCEPTION_ACCESS_VIOLATION: return "EXCEPTION_ACCESS_VIOLATION";
        case EXCEPTION_IN_PAGE_ERROR: return "EXCEPTION_IN_PAGE_ERROR";
        case EXCEPTION_INT_DIVIDE_BY_ZERO: return "EXCEPTION_INT_DIVIDE_BY_ZERO";
        case EXCEPTION_ILLEGAL_INSTRUCTION: return "EXCEPTION_ILLEGAL_INSTRUCTION";
        default: return "exception";
    }
}

}  // namespace

bool IsThrownException(int, const void* exception_information) {
#if defined(_MSC_VER)
    return ThrownRecord(exception_information) != nullptr;
#else
    return bridge::ThrownException(static_cast<const EXCEPTION_POINTERS*>(exception_information)) != nullptr;
#endif
}

// The counterparts of SIGSEGV, SIGBUS, SIGFPE and SIGILL.
bool IsFault(int code) {
    switch (static_cast<DWORD>(code)) {
        case EXCEPTION_ACCESS_VIOLATION:
        case EXCEPTION_IN_PAGE_ERROR:
        case EXCEPTION_INT_DIVIDE_BY_ZERO:
        case EXCEPTION_ILLEGAL_INSTRUCTION: return true;
        default: return false;
    }
}

void RememberJvmCode(const void* function) {
    HMODULE module = nullptr;
    CodeRange ranges[kMaxJvmCodeRanges];
    int found = 0;
    if (function != nullptr &&
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCWSTR>(function), &module)) {
        const auto base = reinterpret_cast<std::uintptr_t>(module);
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
        for (int i = 0; i < nt->FileHeader.NumberOfSections && found < kMaxJvmCodeRanges; ++i, ++section) {
            if ((section->Characteristics & IMAGE_SCN_MEM_EXECUTE) == 0) continue;
            const std::uintptr_t begin = base + section->VirtualAddress;
            ranges[found++] = {begin, begin + section->Misc.VirtualSize};
        }
    }
    KeepJvmCode(ranges, found);
}

bool FaultIsInJvmCode(const void* exception_information) {
    const auto* pointers = static_cast<const EXCEPTION_POINTERS*>(exception_information);
    if (pointers == nullptr || pointers->ExceptionRecord == nullptr) return false;
    return InJvmCode(reinterpret_cast<std::uintptr_t>(pointers->ExceptionRecord->ExceptionAddress));
}

void RememberFault(int code, const void* exception_information) {
    const auto* pointers = static_cast<const EXCEPTION_POINTERS*>(exception_information);
    const EXCEPTION_RECORD* record = pointers != nullptr ? pointers->ExceptionRecord : nullptr;
    t_fault = FaultMemory{static_cast<DWORD>(code), 0, 0, record != nullptr ? record->ExceptionAddress : nullptr};
    if (record != nullptr && record->NumberParameters >= 2) {
        t_fault.access = record->ExceptionInformation[0];
        t_fault.address = record->ExceptionInformation[1];
    }
}

// The exception is not the current one (no catch has begun): its record
// gives it.
void RememberThrownException(const void* exception_information) {
    t_fault = FaultMemory{};
    t_thrown = DescribeThrown(Thrown(exception_information));
}

int LastFaultSignal() { return static_cast<int>(t_fault.code); }

const void* LastFaultInstruction() { return t_fault.instruction; }

std::string LastFaultKind() {
    if (t_fault.code == 0) return t_thrown;
    char text[160];
    std::snprintf(text, sizeof text, "%s, code 0x%08lX, access %llu, address 0x%llx", CodeName(t_fault.code),
                  static_cast<unsigned long>(t_fault.code), static_cast<unsigned long long>(t_fault.access),
                  static_cast<unsigned long long>(t_fault.address));
    return text;
}

}  // namespace velkor::host
