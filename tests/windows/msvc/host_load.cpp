// The library over the project's own stand-in host, both in the MSVC ABI,
// loaded as a JVM loads it: every host DLL's start-up runs, the registrant
// reaches the stand-in host's halm.dll, and the natives are found by name.
// No JVM runs here, so no method is called.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main() {
    HMODULE library = LoadLibraryW(L"velkorjava_cadcaeprep.dll");
    if (library == nullptr) {
        std::fprintf(stderr, "LoadLibraryW failed: %lu\n", GetLastError());
        return 2;
    }
    using Count = int (*)();
    using Module = const char* (*)(int);
    HMODULE halm = GetModuleHandleW(L"halm.dll");
    auto count = reinterpret_cast<Count>(reinterpret_cast<void*>(GetProcAddress(halm, "halm_registered_count")));
    auto module = reinterpret_cast<Module>(reinterpret_cast<void*>(GetProcAddress(halm, "halm_registered_module")));
    if (count == nullptr || module == nullptr || count() != 1 || std::strcmp(module(0), "libvelkorjava_cadcaeprep") != 0) {
        std::fprintf(stderr, "the registrant did not reach the stand-in host's halm.dll\n");
        return 3;
    }
    if (GetProcAddress(library, "Java_velkor_cadcaeprep_BeamSectionBar_1impl_w") == nullptr ||
        GetProcAddress(GetModuleHandleW(L"orv.dll"), "ORV_wnt_jni_exception") == nullptr) {
        std::fprintf(stderr, "an export is missing\n");
        return 4;
    }
    std::puts("loaded over the stand-in host: one registrant in its halm.dll");
    return 0;
}
