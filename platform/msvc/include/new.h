// <new.h> as libc++ (vcruntime ABI) includes it: the MSVC-ABI
// declarations of operator new/delete, nothrow_t, align_val_t.  The
// definitions are in the runtime (crt/new.cpp).
#pragma once
#include <vcruntime_exception.h>
// Taken from sizeof itself, so it is the exact type the compiler demands as the first parameter of
// operator new, without including stddef.h.
typedef decltype(sizeof 0) __velkor_size_t;
namespace std {
// A scoped enum does not convert from an integer, so an alignment can't be mistaken for the size
// in the sized delete overloads.
enum class align_val_t : __velkor_size_t {};
struct nothrow_t { explicit nothrow_t() = default; };
extern const nothrow_t nothrow;
typedef void (__cdecl *new_handler)();
new_handler __cdecl set_new_handler(new_handler) noexcept;
new_handler __cdecl get_new_handler() noexcept;
}
#ifndef __PLACEMENT_NEW_INLINE
#define __PLACEMENT_NEW_INLINE
// Allocates nothing and hands p back, so the caller owns the storage. The guard macro lets another
// header that uses it supply the same definition without a clash.
inline void *__cdecl operator new(__velkor_size_t, void *p) noexcept { return p; }
// Runs when a constructor throws during placement new; there is nothing to free.
inline void __cdecl operator delete(void *, void *) noexcept {}
#endif
#ifndef __PLACEMENT_VEC_NEW_INLINE
#define __PLACEMENT_VEC_NEW_INLINE
inline void *__cdecl operator new[](__velkor_size_t, void *p) noexcept { return p; }
inline void __cdecl operator delete[](void *, void *) noexcept {}
#endif
void *__cdecl operator new(__velkor_size_t);
// Reports failure by a null result, where the form above throws.
void *__cdecl operator new(__velkor_size_t, const std::nothrow_t &) noexcept;
void *__cdecl operator new[](__velkor_size_t);
void *__cdecl operator new[](__velkor_size_t, const std::nothrow_t &) noexcept;
void __cdecl operator delete(void *) noexcept;
void __cdecl operator delete(void *, const std::nothrow_t &) noexcept;
void __cdecl operator delete[](void *) noexcept;
void __cdecl operator delete[](void *, const std::nothrow_t &) noexcept;
void __cdecl operator delete(void *, __velkor_size_t) noexcept;
void __cdecl operator delete[](void *, __velkor_size_t) noexcept;
// Chosen for types aligned more strictly than the default new guarantees; such storage must go
// back through an align_val_t delete.
void *__cdecl operator new(__velkor_size_t, std::align_val_t);
void *__cdecl operator new[](__velkor_size_t, std::align_val_t);
void __cdecl operator delete(void *, std::align_val_t) noexcept;
void __cdecl operator delete[](void *, std::align_val_t) noexcept;
void __cdecl operator delete(void *, __velkor_size_t, std::align_val_t) noexcept;
void __cdecl operator delete[](void *, __velkor_size_t, std::align_val_t) noexcept;
