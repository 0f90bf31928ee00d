// The loader's notifications. The registrant (module.cpp) is constructed by
// static initialisation, which the runtime's entry point runs before this.
#include <windows.h>

// The MSVC-ABI DLL has no TLS directory, so DisableThreadLibraryCalls
// succeeds there; a MinGW DLL has one, for which it fails and the thread
// notifications keep coming. Every reason answers TRUE either way.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(module);
    return TRUE;
}
