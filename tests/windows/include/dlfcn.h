// The one dlfcn call of the shared test code, dlsym(RTLD_DEFAULT, name),
// answered as a JVM finds a native on Windows: by name in the library's DLL.
#pragma once

#include <windows.h>

#define RTLD_DEFAULT nullptr

inline void* dlsym(void*, const char* name) {
    HMODULE library = GetModuleHandleW(L"velkorjava_cadcaeprep.dll");
    return library != nullptr ? reinterpret_cast<void*>(GetProcAddress(library, name)) : nullptr;
}
