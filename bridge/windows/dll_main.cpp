// The loader's notifications. The registrant (module.cpp) is constructed by
// static initialisation, which the runtime's entry point runs before this.
#include <windows.h>

// A MinGW DLL has a TLS directory, for which DisableThreadLibraryCalls fails
// and the thread notifications keep coming: every reason answers TRUE.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(module);
    return TRUE;
}
