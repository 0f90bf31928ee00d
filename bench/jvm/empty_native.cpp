// The baseline of the JVM figures: a native method of the same shape as
// BeamSectionBar_impl.h (instance, no arguments, double result) that does
// nothing; an empty hand-over to the host main thread; the allocation counts
// of the preloaded counter, when present; and pinning, so that a round trip
// and its baseline run between the same CPUs. For the peers that reach the
// host without the library (FFM, JNA), the host's own operation behind h:
// its interface object and slot function, and a C symbol for it.
#include <dlfcn.h>
#include <jni.h>
#include <sched.h>

#include "host/main_thread.hpp"
#include "velkor/contract/host_services.hpp"
#include "velkor/contract/sections.hpp"

namespace {

using velkor::contract::BeamSectionBar;
using ReadH = decltype(BeamSectionBar::kH)::Function;

void* BarInterface() {
    static void* const interface = ORV::ClassInitializer::GetJournalledInterface(BeamSectionBar::kInterface.name);
    return interface;
}

ReadH* SlotH() {
    static ReadH* const slot =
        reinterpret_cast<ReadH*>((*static_cast<void* const* const*>(BarInterface()))[BeamSectionBar::kH.index]);
    return slot;
}

}  // namespace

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

// The interface object and the slot function of h, as the library finds them
// (the interface object's first word is its table of slots).
JNIEXPORT void* velkor_bench_bar_interface() { return BarInterface(); }
JNIEXPORT void* velkor_bench_bar_h_slot() { return reinterpret_cast<void*>(SlotH()); }

// A symbol for a library that binds by name (JNA): the slot function itself
// is not exported, so this jumps to it, one indirect jump.
JNIEXPORT int velkor_bench_bar_h(void* interface, void* om, double* out) { return SlotH()(interface, om, out); }

// Holds the calling thread to one CPU.
JNIEXPORT jboolean JNICALL Java_velkor_bench_EmptyNative_pin(JNIEnv*, jclass, jint cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0 ? JNI_TRUE : JNI_FALSE;
}

}
