// What tests observe and steer in the host layer: counters, the operation log
// and failures injected into the next calls of chosen operations.
#pragma once

#include <jni.h>

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "velkor_host_HostControl.h"

namespace velkor::host {

// Each on its own cache line: callers and the main thread count at once.
struct Counters {
    alignas(64) std::atomic<long> texts_alive{0};
    alignas(64) std::atomic<long> global_refs{0};  // held by the layer for calls in flight
    alignas(64) std::atomic<long> host_operations{0};
    alignas(64) std::atomic<long> off_main_operations{0};
    alignas(64) std::atomic<long> deferred_calls{0};
    alignas(64) std::atomic<long> faults_filtered{0};
    alignas(64) std::atomic<long> calls_started{0};
};
Counters& counters();

// For the counters that only the host main thread advances (there is one per
// process): a plain load and store, not a locked read-modify-write, on every
// direct call. Readers on other threads still see whole values.
inline void CountOnMainThread(std::atomic<long>& counter) {
    counter.store(counter.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// Fault kinds, numbered by HostControl's @Native constants.
enum class Fault : int {
    kStatus = velkor_host_HostControl_FAULT_STATUS,
    kOrvException = velkor_host_HostControl_FAULT_ORV_EXCEPTION,
    kNullWrite = velkor_host_HostControl_FAULT_NULL_WRITE,
    kRuntimeError = velkor_host_HostControl_FAULT_RUNTIME_ERROR,
    kForeignThrow = velkor_host_HostControl_FAULT_FOREIGN_THROW,
    kUnmappedRead = velkor_host_HostControl_FAULT_UNMAPPED_READ,
    kDivideByZero = velkor_host_HostControl_FAULT_DIVIDE_BY_ZERO,
    kIllegalInstruction = velkor_host_HostControl_FAULT_ILLEGAL_INSTRUCTION,
    // runs a Java task on the host main thread, then the operation itself
    kCallBack = velkor_host_HostControl_FAULT_CALL_BACK,
    kBadJniReference = velkor_host_HostControl_FAULT_BAD_JNI_REFERENCE,
};

// Arms `fault` for the next `times` calls (negative: every call) of the
// operation `operation` of interface `iface` ("ORVJni" for bridge services).
void Arm(std::string_view iface, std::string_view operation, Fault fault, int code, int times);
// Releases the tasks of call-backs not yet made.
void DisarmAll(JNIEnv* env);

// Called at the entry of an operation: performs an armed fault (throws or
// faults) or answers the status to return, 0 when nothing is armed.
int Injected(std::string_view iface, std::string_view operation);

// Faults or throws as `fault` says, and returns only if it did not. Exported,
// and not on a path the compiler takes for cold, so that a fault's message
// names it as where the instruction lies.
void PerformFault(Fault fault, int code);

// True while a failure is armed for any operation: the cheap test in front
// of Injected on every call.
bool Armed();

// Arms a kCallBack for the next call of the operation: the task, a
// java.lang.Runnable, runs on the host main thread. Replaces one armed before
// for the same operation.
void ArmCallBack(JNIEnv* env, std::string_view iface, std::string_view operation, jobject task);

// While set, the fault filter declines every signal, which then goes on to
// the handler installed before the library's.
void SetDeclineFaults(bool decline);
bool DeclineFaults();

// Slot 0 of the named interface reports a wrong unique ID while this is set.
void SetWrongUniqueId(std::string_view iface, bool wrong);
bool WrongUniqueId(std::string_view iface);

struct LogEntry {
    std::string iface;
    std::string operation;
    std::string arguments;
    bool main_thread;
    long thread_id;
};
void StartLog();
std::vector<LogEntry> StopLog();
bool LogEnabled();
void Log(std::string_view iface, std::string_view operation, std::string arguments);

}  // namespace velkor::host
