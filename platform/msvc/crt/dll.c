/* A DLL's entry point: the cookie and the initialisers at process attach,
   before the DLL's own DllMain; the DLL's atexit functions, kept in a table
   of its own, at process detach (or when attaching failed). Each runs once,
   however often the notification comes. */
#include "startup.h"

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);

static _onexit_table_t velkor_module_exit_table;
static int velkor_attached;

int __cdecl atexit(_PVFV function) {
    return _register_onexit_function(&velkor_module_exit_table, (_onexit_t)function);
}

BOOL WINAPI _DllMainCRTStartup(HINSTANCE module, DWORD reason, LPVOID reserved) {
    BOOL ok;
    if (reason == DLL_PROCESS_ATTACH && !velkor_attached) {
        __security_init_cookie();
        if (_initialize_onexit_table(&velkor_module_exit_table) || _initterm_e(__xi_a, __xi_z)) return FALSE;
        _initterm(__xc_a, __xc_z);
        velkor_attached = 1;
    }
    ok = DllMain(module, reason, reserved);
    if (velkor_attached && (reason == DLL_PROCESS_DETACH || (reason == DLL_PROCESS_ATTACH && !ok))) {
        _execute_onexit_table(&velkor_module_exit_table);
        velkor_attached = 0;
    }
    return ok;
}
