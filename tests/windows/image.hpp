// The library's image as the loader mapped it: its headers and what an RVA
// points at.
#pragma once

#include <windows.h>

#include <cctype>
#include <string>

namespace velkor::test {

inline HMODULE Library() { return GetModuleHandleW(L"velkorjava_cadcaeprep.dll"); }

inline const IMAGE_NT_HEADERS* Headers(HMODULE module) {
    const auto* image = reinterpret_cast<const unsigned char*>(module);
    return reinterpret_cast<const IMAGE_NT_HEADERS*>(image + reinterpret_cast<const IMAGE_DOS_HEADER*>(image)->e_lfanew);
}

template <class T>
const T* At(HMODULE module, DWORD rva) {
    return reinterpret_cast<const T*>(reinterpret_cast<const unsigned char*>(module) + rva);
}

inline const IMAGE_DATA_DIRECTORY& Directory(int entry) { return Headers(Library())->OptionalHeader.DataDirectory[entry]; }

// Calls f(name, descriptor) for each module the library imports, its name in
// lower case.
template <class F>
void ForEachImport(F&& f) {
    for (const auto* d = At<IMAGE_IMPORT_DESCRIPTOR>(Library(), Directory(IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress);
         d->Name != 0; ++d) {
        std::string name = At<char>(Library(), d->Name);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        f(name, *d);
    }
}

}  // namespace velkor::test
