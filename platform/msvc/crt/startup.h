/* Shared by the two entry points. Wine's stdlib.h declares atexit
   dllimport, where the image's own, static one is meant. */
#pragma once
#define atexit velkor_hidden_atexit
#include <windows.h>
#include <stdlib.h>
#include <corecrt_startup.h>
#undef atexit

int __cdecl atexit(_PVFV function);
__declspec(dllimport) void __cdecl _initterm(_PVFV* first, _PVFV* last);
__declspec(dllimport) int __cdecl _initterm_e(_PIFV* first, _PIFV* last);
extern _PIFV __xi_a[], __xi_z[];
extern _PVFV __xc_a[], __xc_z[];
void __cdecl __security_init_cookie(void);
