// The recording host's reading of a thrown exception in the MSVC ABI: every
// C++ exception is a structured exception, code 0xE06D7363 with four
// parameters (magic, object, ThrowInfo, image base), which the filter turns
// back into the exception it is.
#include <windows.h>

#include "velkor/contract/fault_record.hpp"
#include "recording/faults.hpp"

namespace rec {
namespace {

constexpr ULONG_PTR kCxxMagic = 0x19930520;

const EXCEPTION_RECORD* CxxRecord(void* information) {
    auto* pointers = static_cast<EXCEPTION_POINTERS*>(information);
    const EXCEPTION_RECORD* record = pointers != nullptr ? pointers->ExceptionRecord : nullptr;
    if (record == nullptr || record->ExceptionCode != static_cast<DWORD>(velkor::bridge::kThrownExceptionCode) ||
        record->NumberParameters != 4 || record->ExceptionInformation[0] != kCxxMagic)
        return nullptr;
    return record;
}

}  // namespace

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

}  // namespace rec
