// A library call handed to the host main thread by JNI's rules: every
// reference the main thread uses is one of its own, an exception it raised is
// thrown on the caller with the caller's frames, and a Java task's interrupt
// goes back to the thread the task ran for.
#pragma once

#include <jni.h>

#include "velkor/contract/host_services.hpp"

namespace velkor::host {

// The Java classes and methods the hand-over uses, found when the host
// starts (on a thread whose loader sees the host's classes). False, with an
// exception pending, when one is missing.
bool InitHandOver(JNIEnv* env);

// RunAsDeferred off the main thread. `caller` is the return address in the
// library's code that called RunAsDeferred; `run` runs the thunk on the main
// thread (the utility library's, which keeps what it needs per call there).
using ThunkRunner = jvalue (*)(Velkor::ORVJni::DeferredFunction thunk, JNIEnv* env, jobject self, const jvalue* args);
Velkor::ORVJni::JavaResult RunDeferred(JNIEnv* env, Velkor::ORVJni::DeferredFunction thunk, jobject self,
                                       const jvalue* args, const void* caller, ThunkRunner run);

// Throws `raised`, an exception the main thread raised for this thread's
// call, on this thread: its stack trace becomes this thread's, from the
// native method outward. Unless it is a refusal or a null argument's, the
// main thread's frames stay with it as a velkor.host.MainThreadFrames: its
// cause, or where the cause is taken, a suppressed exception.
void ThrowOnCaller(JNIEnv* env, jthrowable raised);

// Around each Java task the main thread runs for a caller (a task of
// Host.onMainThread, a call-back inside a host operation). An interrupt found
// before the outermost task came to the main thread itself between tasks: it
// is reported on stderr and cleared, so that it cannot end an unrelated task.
// One left after the outermost task is the caller's: it is cleared here and
// handed back with the call (TakeTaskInterrupt). Nested tasks run for the
// same caller and leave the interrupt as it is.
class JavaTask {
public:
    explicit JavaTask(JNIEnv* env);
    ~JavaTask();
    JavaTask(const JavaTask&) = delete;
    JavaTask& operator=(const JavaTask&) = delete;

private:
    JNIEnv* env_;
    bool outermost_;
};

// On the main thread: whether a task since the last look left an interrupt
// for its caller; cleared by looking.
bool TakeTaskInterrupt();

// On the caller: interrupts the calling thread, as the task would have had it
// run there.
void InterruptCaller(JNIEnv* env);

}  // namespace velkor::host
