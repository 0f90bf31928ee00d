// Drives framed calls of the shipped library and of the forwarders against
// the null host, for callgrind (instructions) and for the allocation hook.
//
//   bench_calls count <case> <lib|fwd|minguard> <n>   collect only around the loop
//   bench_calls alloc [n]                            allocations per call, all cases
//   bench_calls time                                 ns per direct call of h
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "bench/native/alloc_hook.hpp"
#include "bench/native/forwarders.hpp"
#include "bench/null_host/null_host.hpp"

extern "C" {
jdouble Java_velkor_cadcaeprep_BeamSectionBar_1impl_h(JNIEnv*, jobject);
jobject Java_velkor_cadcaeprep_IdealizedBeamManager_1impl_addBeamSectionRod(JNIEnv*, jobject, jstring, jdouble);
jobject Java_velkor_cadcaeprep_IdealizedBeam_1impl_offsetStart(JNIEnv*, jobject);
void Java_velkor_cadcaeprep_IdealizedBeam_1impl_setOrientationByVector(JNIEnv*, jobject, jobject, jobject, jboolean,
                                                                      jboolean);
}

namespace {

_jobject g_self;
_jobject g_string;
_jobject g_vector;
_jobject g_axis;
volatile double g_sink_double;
jobject volatile g_sink_object;

// Called through volatile pointers so that no forwarder is inlined into the
// loop and both sides pay the same indirect call.
template <class F>
F Opaque(F f) {
    F volatile pointer = f;
    return pointer;
}

using Drive = void (*)(JNIEnv*);

void DriveLibH(JNIEnv* env) { g_sink_double = Opaque(&Java_velkor_cadcaeprep_BeamSectionBar_1impl_h)(env, &g_self); }
void DriveFwdH(JNIEnv* env) { g_sink_double = Opaque(&Forward_h)(env, &g_self); }
void DriveMinH(JNIEnv* env) { g_sink_double = Opaque(&Forward_h_MinimalGuard)(env, &g_self); }
void DriveLibRod(JNIEnv* env) {
    g_sink_object = Opaque(&Java_velkor_cadcaeprep_IdealizedBeamManager_1impl_addBeamSectionRod)(
        env, &g_self, static_cast<jstring>(&g_string), 0.25);
}
void DriveFwdRod(JNIEnv* env) {
    g_sink_object = Opaque(&Forward_addBeamSectionRod)(env, &g_self, static_cast<jstring>(&g_string), 0.25);
}
void DriveLibOffset(JNIEnv* env) {
    g_sink_object = Opaque(&Java_velkor_cadcaeprep_IdealizedBeam_1impl_offsetStart)(env, &g_self);
}
void DriveFwdOffset(JNIEnv* env) { g_sink_object = Opaque(&Forward_offsetStart)(env, &g_self); }
void DriveLibOrient(JNIEnv* env) {
    Opaque(&Java_velkor_cadcaeprep_IdealizedBeam_1impl_setOrientationByVector)(env, &g_self, &g_vector, &g_axis, 1, 0);
}
void DriveFwdOrient(JNIEnv* env) {
    Opaque(&Forward_setOrientationByVector)(env, &g_self, &g_vector, &g_axis, 1, 0);
}

struct Case {
    const char* name;
    Drive library;
    Drive forwarder;
};

const Case kCases[] = {
    {"h", DriveLibH, DriveFwdH},
    {"addBeamSectionRod", DriveLibRod, DriveFwdRod},
    {"offsetStart", DriveLibOffset, DriveFwdOffset},
    {"setOrientationByVector", DriveLibOrient, DriveFwdOrient},
};

const Case* FindCase(std::string_view name) {
    for (const Case& c : kCases)
        if (name == c.name) return &c;
    return nullptr;
}

__attribute__((noinline)) void DriveLoop(Drive drive, JNIEnv* env, long n) {
    for (long i = 0; i < n; ++i) drive(env);
}

int Count(int argc, char** argv) {
    if (argc != 5) return 2;
    const Case* c = FindCase(argv[2]);
    if (c == nullptr) return 2;
    const std::string_view impl = argv[3];
    const Drive drive = impl == "lib" ? c->library : impl == "fwd" ? c->forwarder : impl == "minguard" ? DriveMinH : nullptr;
    if (drive == nullptr) return 2;
    const long n = std::atol(argv[4]);
    JNIEnv* env = NullHost_Env();
    NullHost_SetMainThread(true);
    // The first calls install the fault handlers and fill the interface cache.
    DriveLoop(drive, env, 16);
    CALLGRIND_TOGGLE_COLLECT;
    DriveLoop(drive, env, n);
    CALLGRIND_TOGGLE_COLLECT;
    std::printf("%s %s %ld raised=%ld\n", c->name, argv[3], n, NullHost_Raised());
    return NullHost_Raised() == 0 ? 0 : 1;
}

jdouble JNICALL Empty(JNIEnv*, jobject) { return 0.0; }
void DriveEmpty(JNIEnv* env) { g_sink_double = Opaque(&Empty)(env, &g_self); }

// Wall-clock ns per direct call of h: the library, the forwarder, and a
// function that does nothing, all against the null host. Bounds what the
// library itself can add to a JVM call, whatever the host costs.
int Time() {
    JNIEnv* env = NullHost_Env();
    NullHost_SetMainThread(true);
    const Drive drives[] = {DriveLibH, DriveFwdH, DriveEmpty};
    const char* names[] = {"lib", "fwd", "empty"};
    constexpr long kCalls = 2000000;
    constexpr int kRounds = 9;
    double ns[3][kRounds];
    for (const Drive drive : drives) DriveLoop(drive, env, kCalls);
    for (int r = 0; r < kRounds; ++r) {
        for (int d = 0; d < 3; ++d) {
            const auto t0 = std::chrono::steady_clock::now();
            DriveLoop(drives[d], env, kCalls);
            ns[d][r] = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / kCalls;
        }
    }
    std::printf("time");
    for (int d = 0; d < 3; ++d) {
        std::sort(ns[d], ns[d] + kRounds);
        std::printf(" %s_ns=%.2f", names[d], ns[d][kRounds / 2]);
    }
    std::printf("\n");
    return 0;
}

// Allocations per call on each path: the library against the null host,
// which allocates nothing once it runs.
int Allocations(long n) {
    JNIEnv* env = NullHost_Env();
    struct Path {
        const char* name;
        bool main;
        int deferral;
    };
    const Path paths[] = {{"direct", true, kDeferInline},
                          {"deferred-inline", false, kDeferInline},
                          {"deferred-thread", false, kDeferToServer}};
    // The hook must see an allocation made by the C++ runtime, or every zero
    // below means nothing.
    AllocHook_Reset();
    AllocHook_Enable(true);
    void* (*volatile allocate)(std::size_t) = &::operator new;
    ::operator delete(allocate(8));
    AllocHook_Enable(false);
    if (AllocHook_Read().allocations != 1) {
        std::fprintf(stderr, "allocation hook not in effect\n");
        return 1;
    }
    NullHost_StartServer();
    int failures = 0;
    for (const Path& path : paths) {
        NullHost_SetMainThread(path.main);
        NullHost_SetDeferral(path.deferral);
        for (const Case& c : kCases) {
            DriveLoop(c.library, env, 16);
            AllocHook_Reset();
            AllocHook_Enable(true);
            DriveLoop(c.library, env, n);
            AllocHook_Enable(false);
            const AllocCounts counts = AllocHook_Read();
            std::printf("alloc %s %s calls=%ld allocations=%ld bytes=%ld\n", path.name, c.name, n, counts.allocations,
                        counts.bytes);
            failures += counts.allocations != 0;
        }
    }
    NullHost_StopServer();
    return failures == 0 && NullHost_Raised() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "count") == 0) return Count(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "time") == 0) return Time();
    if (argc >= 2 && std::strcmp(argv[1], "alloc") == 0) return Allocations(argc >= 3 ? std::atol(argv[2]) : 100000);
    std::fprintf(stderr, "usage: %s count <case> <lib|fwd|minguard> <n> | alloc [n]\n", argv[0]);
    return 2;
}
