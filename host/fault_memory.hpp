// What the fault filter caught last on this thread, for the Java exception
// that the handler raises afterwards on the same thread.
#pragma once

#include <csignal>
#include <string>

namespace velkor::host {

// Async-signal-safe: the filter may run inside the signal handler.
void RememberSignal(int signal, const siginfo_t* info);
// Called while the thrown exception is the current one.
void RememberThrownException();

// Remembers where the code of the library holding `function` lies (the JVM's,
// given one of its JNI functions). Not signal-safe; call it once at start.
void RememberJvmCode(const void* function);
// Async-signal-safe: whether the faulting instruction of a signal context
// lies in the JVM's own code.
bool FaultIsInJvmCode(const void* context);

// 0 after a thrown exception.
int LastFaultSignal();
std::string DescribeLastFault();

}  // namespace velkor::host
