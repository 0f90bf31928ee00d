// What runs when the library is loaded: one registrant, nothing else. It is
// never destroyed (its class declares no destructor, so no exit handler).
#include "bridge/host_services.hpp"

namespace {
System::L10N::LibraryRegistrant registrant("libvelkorjava_cadcaeprep");
}  // namespace

#if defined(_WIN32)
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(module);
    return TRUE;
}
#endif
