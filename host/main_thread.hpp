// The host main thread: a native thread of the host layer, attached to the JVM
// as a daemon, which owns all host state and runs every host operation.
#pragma once

#include <jni.h>

namespace velkor::host {

class MainThread {
public:
    using Task = void (*)(void* context, JNIEnv* main_env);

    // Starts the thread once and waits until it is attached; later calls
    // return at once. False if the thread could not be attached.
    static bool Start(JNIEnv* env);
    static bool Started();
    static bool IsCurrent();
    static JavaVM* Vm();

    // Runs task on the main thread and returns when it has finished; on the
    // main thread itself the task runs at once. The task must not throw.
    // False (and the task not run) when the thread is not started.
    static bool Run(Task task, void* context);
};

}  // namespace velkor::host
