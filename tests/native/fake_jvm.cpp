// Stands in for the JVM's own library in a process that opened it
// RTLD_LOCAL, as an application embedding the JVM does: its signal entry is
// invisible to a global lookup, and found only through the env's functions.
#include <jni.h>
#include <signal.h>

#include <atomic>

#include "recording/recording.hpp"

namespace {
std::atomic<int> g_offered{0};
std::atomic<int> g_last_signal{0};
std::atomic<int> g_abort_asked{0};
std::atomic<bool> g_takes{false};
}  // namespace

extern "C" {

__attribute__((visibility("default"))) jint FakeJvmGetVersion(JNIEnv*) { return JNI_VERSION_10; }

// Taking a fault means mending its cause, as the JVM does for its own.
__attribute__((visibility("default"))) int JVM_handle_linux_signal(int sig, siginfo_t*, void*, int abort_if_unrecognized) {
    g_offered.fetch_add(1);
    g_last_signal.store(sig);
    if (abort_if_unrecognized != 0) g_abort_asked.fetch_add(1);
    if (!g_takes.load()) return 0;
    rec::OpenProtectedPage();
    return 1;
}

__attribute__((visibility("default"))) void FakeJvmTakesFaults(bool takes) { g_takes.store(takes); }
__attribute__((visibility("default"))) int FakeJvmOffered() { return g_offered.load(); }
__attribute__((visibility("default"))) int FakeJvmLastSignal() { return g_last_signal.load(); }
__attribute__((visibility("default"))) int FakeJvmAbortAsked() { return g_abort_asked.load(); }

}  // extern "C"
