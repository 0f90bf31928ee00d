/* What an MSVC build takes from the static part of its runtime and every
   image needs: _fltused, the /GS cookie and its failure, and the bounds of
   the initialiser tables. Built with /GS-: it sets the cookie itself. */
#include <windows.h>
#include <stdint.h>

int _fltused = 0x9875;

/* MSVC's value before initialisation; a cookie still equal to it is made anew. */
#define VELKOR_DEFAULT_COOKIE 0x00002B992DDFA232ull
uintptr_t __security_cookie = VELKOR_DEFAULT_COOKIE;
uintptr_t __security_cookie_complement = ~VELKOR_DEFAULT_COOKIE;

/* Wine's vcruntime140 exports one that is an unimplemented stub: a smashed
   stack must end the process as on Windows, with STATUS_STACK_BUFFER_OVERRUN. */
__declspec(noreturn) void __cdecl __report_gsfailure(uintptr_t cookie) {
    (void)cookie;
    if (IsProcessorFeaturePresent(PF_FASTFAIL_AVAILABLE)) __fastfail(FAST_FAIL_STACK_COOKIE_CHECK_FAILURE);
    TerminateProcess(GetCurrentProcess(), STATUS_STACK_BUFFER_OVERRUN);
    for (;;) {
    }
}

void __cdecl __security_check_cookie(uintptr_t cookie) {
    if (cookie != __security_cookie) __report_gsfailure(cookie);
}

void __cdecl __security_init_cookie(void) {
    FILETIME time;
    LARGE_INTEGER counter;
    uintptr_t cookie;
    if (__security_cookie != VELKOR_DEFAULT_COOKIE) return;
    GetSystemTimeAsFileTime(&time);
    QueryPerformanceCounter(&counter);
    cookie = (uintptr_t)time.dwHighDateTime << 32 | time.dwLowDateTime;
    cookie ^= (uintptr_t)GetCurrentThreadId() << 16 ^ (uintptr_t)GetCurrentProcessId();
    cookie ^= (uintptr_t)counter.QuadPart << 32 ^ (uintptr_t)counter.QuadPart;
    cookie ^= (uintptr_t)&cookie;
    cookie &= 0x0000FFFFFFFFFFFFull;
    if (cookie == VELKOR_DEFAULT_COOKIE) ++cookie;
    __security_cookie = cookie;
    __security_cookie_complement = ~cookie;
}

/* The linker orders the .CRT$X?? sections by name: what lies between A and Z
   is the image's C (XI) and C++ (XC) initialisers. */
typedef void(__cdecl* velkor_pvfv)(void);
typedef int(__cdecl* velkor_pifv)(void);
#pragma section(".CRT$XIA", long, read)
#pragma section(".CRT$XIZ", long, read)
#pragma section(".CRT$XCA", long, read)
#pragma section(".CRT$XCZ", long, read)
__declspec(allocate(".CRT$XIA")) velkor_pifv __xi_a[] = {0};
__declspec(allocate(".CRT$XIZ")) velkor_pifv __xi_z[] = {0};
__declspec(allocate(".CRT$XCA")) velkor_pvfv __xc_a[] = {0};
__declspec(allocate(".CRT$XCZ")) velkor_pvfv __xc_z[] = {0};
