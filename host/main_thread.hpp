// The host main thread, which owns all host state and runs every host
// operation. It is a Java thread that serves inside a native method of a velkor
// class (so that FindClass on it resolves through the loader of the velkor
// classes): a daemon of the host layer under the plain java launcher, or the
// application's own main thread when the application embeds the JVM.
#pragma once

#include <jni.h>

#include <chrono>
#include <cstddef>

namespace velkor::host {

class MainThread {
public:
    using Task = void (*)(void* context, JNIEnv* main_env);

    // Makes the calling thread the main thread and serves tasks on it until
    // Stop; tasks queued before Stop still run. False at once when a main
    // thread has been started already.
    static bool Serve(JNIEnv* env);
    // Ends Serve; later Run calls from other threads return false.
    static void Stop();
    // Waits until a main thread serves or has stopped; true while it serves.
    static bool AwaitServing();

    // For the host's tests without a JVM: serves on a native thread of its
    // own, attached as a daemon; later calls return at once. False if it
    // could not be attached.
    static bool Start(JNIEnv* env);
    static bool Started();
    // A main thread served and has stopped: no call runs any more.
    static bool Stopped();
    static bool IsCurrent();
    static JavaVM* Vm();

    // Runs task on the main thread and returns when it has finished; on the
    // main thread itself the task runs at once. The task must not throw.
    // False (and the task not run) when no main thread serves. `what` names
    // the task in a stall report; it must outlive the call.
    static bool Run(Task task, void* context, const char* what = nullptr);

    // As Run, but the task's record travels in the caller's slot, the cache
    // line the hand-over moves anyway, so that neither thread misses on it:
    // copied in before and back out after, the task given the copy. At most
    // kRecordRoom bytes, trivially copyable, alignment at most 8.
    static constexpr std::size_t kRecordRoom = 32;
    static bool RunWithRecord(Task task, void* record, std::size_t size, const char* what = nullptr);

    // Where the calling thread's slot keeps its Object[] (a global reference,
    // kept with the slot for the process, null until first made): the
    // references a call hands over travel in it, so that the main thread takes
    // them out as local references of its own. Null when the thread keeps no
    // slot (it is exiting).
    static constexpr jsize kHandOverObjects = 8;
    static jobjectArray* CallerObjects();

    // A call that has waited this long for the main thread is reported once
    // on stderr, and goes on waiting; zero or less turns the report off.
    static void ReportStallsAfter(std::chrono::milliseconds threshold);
    static constexpr const char* kStallReportPrefix = "velkor host: stalled call: ";

    // How a caller waits for the main thread, and the main thread for work:
    // each spins this long, then yields (a caller up to kYieldFor, the idle
    // main thread up to kMainIdleFor), then sleeps on a word of its own until
    // woken. The bench times a bare ping-pong of the same kind beside the
    // hand-over.
    static constexpr const char* kWaitKind = "spinwait";
    static constexpr std::chrono::microseconds kSpinFor{10};
    static constexpr std::chrono::microseconds kYieldFor{1000};
    static constexpr std::chrono::microseconds kMainIdleFor{50};
};

}  // namespace velkor::host
