// What only the compiler's own words say: cl.exe refuses __attribute__ and
// ignores [[gnu::...]] (C5030), so an inlining forced the GNU way would be
// lost there without a word. Written before the declaration's type, or
// beside its other specifiers.
#pragma once

#if defined(_MSC_VER)
#define VELKOR_FORCE_INLINE __forceinline
#define VELKOR_NO_INLINE __declspec(noinline)
// An image's thread-locals live in its own TLS block: there is no model to choose.
#define VELKOR_TLS_INITIAL_EXEC
#else
#define VELKOR_FORCE_INLINE inline __attribute__((always_inline))
#define VELKOR_NO_INLINE __attribute__((noinline))
// Resolved at load into a fixed offset from the thread pointer: one load,
// and no call that could allocate.
#define VELKOR_TLS_INITIAL_EXEC __attribute__((tls_model("initial-exec")))
#endif
