// The baseline of the JVM figures: a native method of the same shape as
// BeamSectionBar_impl.h (instance, no arguments, double result) that does
// nothing; an empty hand-over to the host main thread; the allocation counts
// of the preloaded counter, when present; and pinning, so that a round trip
// and its baseline run between the same CPUs.
#include <dlfcn.h>
#include <jni.h>
#include <sched.h>

#include "host/main_thread.hpp"

extern "C" {

JNIEXPORT jdouble JNICALL Java_velkor_bench_EmptyNative_h(JNIEnv*, jobject) { return 0.0; }

// Heap allocations made so far on the calling thread, or -1 when the counter
// is not preloaded.
JNIEXPORT jlong JNICALL Java_velkor_bench_EmptyNative_threadAllocations(JNIEnv*, jclass) {
    using Counter = long (*)();
    static const Counter counter = reinterpret_cast<Counter>(dlsym(RTLD_DEFAULT, "BenchMalloc_ThreadAllocations"));
    return counter != nullptr ? counter() : -1;
}

// One hand-over to the host main thread with nothing to do there: the part of
// a deferred call that is the host's queue and wake-up alone.
JNIEXPORT void JNICALL Java_velkor_bench_EmptyNative_handOver(JNIEnv*, jclass) {
    velkor::host::MainThread::Run([](void*, JNIEnv*) {}, nullptr);
}

// As a deferred call's receiver, which the main thread reads through its
// handle in the caller's frame: a word the caller has just written.
JNIEXPORT void JNICALL Java_velkor_bench_EmptyNative_handOverReading(JNIEnv*, jclass) {
    volatile long word = 1;
    velkor::host::MainThread::Run([](void* w, JNIEnv*) { (void)*static_cast<volatile long*>(w); },
                                  const_cast<long*>(&word));
}

// Holds the calling thread to one CPU.
JNIEXPORT jboolean JNICALL Java_velkor_bench_EmptyNative_pin(JNIEnv*, jclass, jint cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0 ? JNI_TRUE : JNI_FALSE;
}

}
