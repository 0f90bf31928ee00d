// Read, never built, by the check of GNU-only syntax: it must report each
// line tagged gnu-only here and in fixture.hpp, and no other line: not what
// the MSVC build leaves out, a comment, a text, or a system header's macro
// that expands to a builtin.
#include <cstddef>

#include "fixture.hpp"

__attribute__((always_inline)) inline int Forced() { return 1; }  // gnu-only
[[gnu::noinline]] int Kept() { return 2; }  // gnu-only
[[nodiscard, gnu::cold]] int Cold() { return 3; }  // gnu-only
extern __attribute__((tls_model("initial-exec"))) thread_local int t_word;  // gnu-only
int Expected(int x) { return __builtin_expect(x, 0) ? 1 : 0; }  // gnu-only
__typeof__(t_word) g_same = 0;  // gnu-only
void Pause() { __asm__ volatile("pause"); }  // gnu-only
#pragma GCC diagnostic push  // gnu-only
int Spread(int x) {
    return FIXTURE_SUM(x,
                       __builtin_popcount(static_cast<unsigned>(x)));  // gnu-only
}
FIXTURE_COLD FIXTURE_HOT int Rare() { return 4; }
#if !defined(_MSC_VER)
__attribute__((always_inline)) inline int Elsewhere() { return 5; }
#endif
// [[gnu::always_inline]] in a comment
/* __builtin_trap(); */
const char* Text() { return "__attribute__((cold)) [[gnu::hot]]"; }
const char* Raw() { return R"(__asm__ volatile("ud2"))"; }
struct Pair { int a, b; };
std::size_t Offset() { return offsetof(Pair, b); }
__forceinline int Microsoft() { return 6; }
