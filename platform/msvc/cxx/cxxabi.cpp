// The two functions of cxxabi.h the host layer names, over the MSVC runtime:
// its type names are readable already, and the current exception's type is
// the first catchable type of its ThrowInfo.
#include <windows.h>

// Before cxxabi.h, which only declares std::type_info.
#include <typeinfo>

#include <cxxabi.h>

#include <cstdint>

extern "C" __declspec(dllimport) void** __cdecl __current_exception();

namespace {

// The x64 layouts, each reference an offset from the image base of the module
// that threw.
struct ThrowInfo {
    std::uint32_t attributes;
    std::int32_t unwind;
    std::int32_t forward_compat;
    std::int32_t catchable_types;
};
struct CatchableTypeArray {
    std::int32_t count;
    std::int32_t types[1];
};
struct CatchableType {
    std::uint32_t properties;
    std::int32_t type;
};

constexpr DWORD kCxxCode = 0xE06D7363;

}  // namespace

namespace __cxxabiv1 {
extern "C" {

char* __cxa_demangle(const char*, char*, size_t*, int* status) {
    if (status != nullptr) *status = -2;
    return nullptr;
}

std::type_info* __cxa_current_exception_type() {
    const auto* record = static_cast<const EXCEPTION_RECORD*>(*__current_exception());
    if (record == nullptr || record->ExceptionCode != kCxxCode || record->NumberParameters < 4) return nullptr;
    const auto base = reinterpret_cast<const unsigned char*>(record->ExceptionInformation[3]);
    const auto* info = reinterpret_cast<const ThrowInfo*>(record->ExceptionInformation[2]);
    if (base == nullptr || info == nullptr || info->catchable_types == 0) return nullptr;
    const auto* types = reinterpret_cast<const CatchableTypeArray*>(base + info->catchable_types);
    if (types->count < 1) return nullptr;
    const auto* first = reinterpret_cast<const CatchableType*>(base + types->types[0]);
    // An RTTI type descriptor is laid out as a type_info.
    return reinterpret_cast<std::type_info*>(const_cast<unsigned char*>(base + first->type));
}

}  // extern "C"
}  // namespace __cxxabiv1
