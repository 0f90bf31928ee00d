/* A console program's entry point over ucrtbase: arguments, environment,
   initialisers, main, then exit, which runs the atexit functions. */
#include "startup.h"

int __cdecl main(int argc, char** argv, char** envp);

int __cdecl atexit(_PVFV function) { return _crt_atexit(function); }

int __cdecl mainCRTStartup(void) {
    __security_init_cookie();
    _set_app_type(_crt_console_app);
    if (_configure_narrow_argv(_crt_argv_unexpanded_arguments) || _initialize_narrow_environment()) return 255;
    if (_initterm_e(__xi_a, __xi_z)) return 255;
    _initterm(__xc_a, __xc_z);
    exit(main(*__p___argc(), *__p___argv(), _get_initial_narrow_environment()));
}
