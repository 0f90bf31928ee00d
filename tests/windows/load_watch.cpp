// Watches the library's DllMain from inside the recording host. The host's
// DLLs are initialised before the library that imports them, once every
// import is bound: the library's import of DisableThreadLibraryCalls is
// replaced here with one that counts, before its own start-up runs.
#include <windows.h>

#include <cstring>

#include "recording/recording.hpp"
#include "tests/windows/load_watch.hpp"

namespace {

using Disable = BOOL(WINAPI*)(HMODULE);
Disable g_real = nullptr;
int g_calls = 0;
HMODULE g_module = nullptr;
int g_registrants = -1;
BOOL g_result = FALSE;

BOOL WINAPI CountingDisable(HMODULE module) {
    ++g_calls;
    g_module = module;
    g_registrants = rec::Registrants();
    g_result = g_real(module);
    return g_result;
}

bool Replace(HMODULE library) {
    const auto image = reinterpret_cast<unsigned char*>(library);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* descriptor = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(image + entry.VirtualAddress);
         descriptor->Name != 0; ++descriptor) {
        if (_stricmp(reinterpret_cast<const char*>(image + descriptor->Name), "kernel32.dll") != 0) continue;
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(image + descriptor->OriginalFirstThunk);
        auto* bound = reinterpret_cast<IMAGE_THUNK_DATA*>(image + descriptor->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++bound) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* by_name = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(image + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(by_name->Name), "DisableThreadLibraryCalls") != 0) continue;
            DWORD before = 0;
            VirtualProtect(&bound->u1.Function, sizeof bound->u1.Function, PAGE_READWRITE, &before);
            g_real = reinterpret_cast<Disable>(bound->u1.Function);
            bound->u1.Function = reinterpret_cast<ULONG_PTR>(&CountingDisable);
            VirtualProtect(&bound->u1.Function, sizeof bound->u1.Function, before, &before);
            return true;
        }
    }
    return false;
}

// Only when the library is among the process's imports: loaded later by
// LoadLibraryW, its start-up has nobody watching.
const bool g_watching = [] {
    HMODULE library = GetModuleHandleW(L"velkorjava_cadcaeprep.dll");
    return library != nullptr && Replace(library);
}();

}  // namespace

LoadWatch WatchedLoad() { return LoadWatch{g_watching, g_calls, g_module, g_registrants, g_result}; }
