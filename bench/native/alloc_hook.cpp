// Linked into an executable or preloaded, this malloc family comes first in
// symbol lookup, so the library, the host, the JVM and the C++ runtime all
// allocate through it.
#include "bench/native/alloc_hook.hpp"

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
std::atomic<bool> g_enabled{false};
std::atomic<long> g_allocations{0};
std::atomic<long> g_bytes{0};
// Initial-exec: the first allocations of a thread must not allocate its TLS.
thread_local long t_allocations __attribute__((tls_model("initial-exec"))) = 0;

inline void Note(size_t size) {
    ++t_allocations;
    if (g_enabled.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        g_bytes.fetch_add(static_cast<long>(size), std::memory_order_relaxed);
    }
}
}  // namespace

void AllocHook_Reset() {
    g_allocations = 0;
    g_bytes = 0;
}
void AllocHook_Enable(bool on) { g_enabled.store(on); }
AllocCounts AllocHook_Read() { return {g_allocations.load(), g_bytes.load()}; }
extern "C" __attribute__((visibility("default"))) long BenchMalloc_ThreadAllocations() { return t_allocations; }

extern "C" {
void* malloc(size_t size) {
    Note(size);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    Note(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    Note(size);
    return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
    Note(size);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    Note(size);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    Note(size);
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}
