// Windows: modules by address, function extents from the unwind tables, names
// from the export directory.
#include "host/code_lookup.hpp"

#include <windows.h>

#include <cstdint>

namespace velkor::host {

const void* ModuleOf(std::uintptr_t address) {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(address), &module);
    return module;
}

// The exported name whose address is the start of the function holding pc,
// or null: COFF exports carry no size, the unwind table gives the extent.
const char* ExportHolding(const void* module, std::uintptr_t pc) {
    DWORD64 base = 0;
    const RUNTIME_FUNCTION* function = RtlLookupFunctionEntry(pc, &base, nullptr);
    if (function == nullptr) return nullptr;
    const auto image = reinterpret_cast<std::uintptr_t>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (entry.Size == 0) return nullptr;
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(image + entry.VirtualAddress);
    const auto* functions = reinterpret_cast<const DWORD*>(image + exports->AddressOfFunctions);
    const auto* names = reinterpret_cast<const DWORD*>(image + exports->AddressOfNames);
    const auto* ordinals = reinterpret_cast<const WORD*>(image + exports->AddressOfNameOrdinals);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        if (functions[ordinals[i]] == function->BeginAddress) return reinterpret_cast<const char*>(image + names[i]);
    }
    return nullptr;
}

void* LibraryExport(const std::string& symbol) {
    HMODULE library = GetModuleHandleW(L"velkorjava_cadcaeprep.dll");
    return library != nullptr ? reinterpret_cast<void*>(GetProcAddress(library, symbol.c_str())) : nullptr;
}

long ThreadId() { return static_cast<long>(GetCurrentThreadId()); }

}  // namespace velkor::host
