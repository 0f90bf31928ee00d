// The library's image as the loader mapped it: its headers and what an RVA
// points at.
#pragma once

#include <windows.h>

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

}  // namespace velkor::test
