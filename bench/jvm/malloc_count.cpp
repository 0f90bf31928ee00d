// Preloaded into the benchmark JVM: counts heap allocations per thread, so
// that the calling thread's and the host main thread's can be read apart from
// the JVM's own threads.
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
thread_local long t_allocations __attribute__((tls_model("initial-exec"))) = 0;
}

extern "C" {
__attribute__((visibility("default"))) long BenchMalloc_ThreadAllocations() { return t_allocations; }

void* malloc(size_t size) {
    ++t_allocations;
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    ++t_allocations;
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    ++t_allocations;
    return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
    ++t_allocations;
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    ++t_allocations;
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    ++t_allocations;
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}
