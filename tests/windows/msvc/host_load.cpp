// The library over the project's own stand-in host, both in the MSVC ABI,
// loaded as a JVM loads it: every host DLL's start-up runs, the registrant
// reaches the stand-in host's halm.dll, and the natives are found by name.
// No JVM runs here, so no method is called; the stand-in host's filter is
// offered a fault and a C++ exception as the guard offers them, and names
// where the fault's instruction lies.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "host/fault_memory.hpp"

namespace {

using Filter = int (*)(int, void*);
Filter g_filter = nullptr;
int g_verdict = -2;

int Offer(DWORD code, EXCEPTION_POINTERS* pointers) {
    g_verdict = g_filter(static_cast<int>(code), pointers);
    return g_verdict == 1 ? EXCEPTION_EXECUTE_HANDLER : EXCEPTION_CONTINUE_SEARCH;
}

__declspec(noinline) void Throw() { throw std::runtime_error("host failure"); }

int* volatile g_null = nullptr;
__declspec(noinline) void WriteThroughNull() { *g_null = 1; }

// What the stand-in host remembered of what its filter took, or why not.
std::string Offered(void (*body)()) {
    g_verdict = -2;
    __try {
        body();
    } __except (Offer(GetExceptionCode(), GetExceptionInformation())) {
    }
    return g_verdict == 1 ? velkor::host::DescribeLastFault() : "verdict " + std::to_string(g_verdict);
}

}  // namespace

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
    g_filter = reinterpret_cast<Filter>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"orv.dll"), "ORV_wnt_jni_exception")));
    if (GetProcAddress(library, "Java_velkor_cadcaeprep_BeamSectionBar_1impl_w") == nullptr || g_filter == nullptr) {
        std::fprintf(stderr, "an export is missing\n");
        return 4;
    }
    const std::string thrown = Offered(&Throw);
    if (thrown != "C++ exception caught in a host call: class std::runtime_error: host failure") {
        std::fprintf(stderr, "a thrown exception: %s\n", thrown.c_str());
        return 5;
    }
    const std::string fault = Offered(&WriteThroughNull);
    // No host operation runs here; the instruction lies in this program,
    // which exports nothing.
    if (fault.find("native fault caught in a host call: EXCEPTION_ACCESS_VIOLATION") != 0 ||
        fault.find(", at velkor_msvc_host_load.exe+0x") == std::string::npos || fault.back() == ')') {
        std::fprintf(stderr, "an access violation: %s\n", fault.c_str());
        return 6;
    }
    std::printf("loaded over the stand-in host: one registrant in its halm.dll; its filter takes a C++ exception and "
                "a fault: %s\n", fault.c_str());
    return 0;
}
