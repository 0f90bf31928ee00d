// The recording host's reading of a thrown exception in the GNU ABI: the
// guard's own raise, with the address of the std::exception_ptr that holds
// it.
#include <windows.h>

#include "velkor/contract/fault_record.hpp"
#include "recording/faults.hpp"

namespace rec {

// The guard raised it after its catch had ended: the record carries it.
std::exception_ptr ThrownException(void* information) {
    const std::exception_ptr* thrown = velkor::bridge::ThrownException(static_cast<EXCEPTION_POINTERS*>(information));
    return thrown != nullptr ? *thrown : nullptr;
}

bool GoodThrownRecord(void* information) {
    auto* pointers = static_cast<EXCEPTION_POINTERS*>(information);
    return velkor::bridge::ThrownException(pointers) != nullptr && pointers->ContextRecord != nullptr &&
           (pointers->ExceptionRecord->ExceptionFlags & EXCEPTION_NONCONTINUABLE) != 0;
}

}  // namespace rec
