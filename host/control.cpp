#include "host/control.hpp"

#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#if defined(_MSC_VER)
#include <intrin.h>
#endif

#include "velkor/contract/host_services.hpp"
#include "host/code_lookup.hpp"
#include "host/deferred_call.hpp"
#include "host/fault_site.hpp"
#include "host/java_ids.hpp"
#include "host/main_thread.hpp"
#include "host/status.hpp"

namespace velkor::host {
namespace {

struct ArmedFault {
    Fault fault;
    int code;
    int remaining;  // negative: no limit
    jobject task = nullptr;  // kCallBack: a counted global reference
};

struct Control {
    std::mutex mutex;
    std::unordered_map<std::string, ArmedFault> armed;
    std::unordered_set<std::string> wrong_ids;
    std::vector<LogEntry> log;
};

Control& control() {
    static Control* instance = new Control;  // outlives every thread
    return *instance;
}

// Read on every call, so that no lock is taken while nothing is armed, set
// or logged.
constinit std::atomic<int> g_armed{0};  // operations with a failure armed
constinit std::atomic<bool> g_logging{false};
std::atomic<int> g_wrong_ids{0};
std::atomic<bool> g_decline{false};

std::string Key(std::string_view iface, std::string_view operation) {
    std::string key(iface);
    key += '#';
    key += operation;
    return key;
}

// Kept out of line and behind volatile so that the compiler emits the access
// itself rather than a trap of its own.
int* volatile g_null_target = nullptr;
// Below the kernel's lowest mappable address, so never mapped.
const volatile int* volatile g_unmapped_target = reinterpret_cast<const volatile int*>(0x1008);
volatile int g_zero = 0;

struct ForeignThrow {
    int code;
};

}  // namespace

void PerformFault(Fault fault, int code) {
    switch (fault) {
        case Fault::kOrvException:
            throw Velkor::ORVJni::ORVException{code};
        case Fault::kNullWrite:
            *g_null_target = code;
            break;
        case Fault::kRuntimeError:
            throw std::runtime_error("injected failure " + std::to_string(code));
        case Fault::kForeignThrow:
            throw ForeignThrow{code};
        case Fault::kUnmappedRead:
            g_zero = *g_unmapped_target;
            break;
        case Fault::kDivideByZero:
            g_zero = code / g_zero;
            break;
        case Fault::kIllegalInstruction:
            // Not __builtin_trap: on aarch64 that is brk, a trap (SIGTRAP).
#if defined(_MSC_VER)
            __ud2();
#elif defined(__aarch64__)
            __asm__ volatile("udf #0");
#else
            __asm__ volatile("ud2");
#endif
            break;
        case Fault::kBadJniReference: {
            JNIEnv* env = nullptr;
            if (MainThread::Vm() != nullptr &&
                MainThread::Vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_10) == JNI_OK) {
                env->GetObjectClass(reinterpret_cast<jobject>(reinterpret_cast<std::uintptr_t>(g_unmapped_target)));
            }
            break;
        }
        case Fault::kStatus:
        case Fault::kCallBack:
            break;
    }
}

namespace {

// A task that throws leaves its exception pending: the status raised for it
// keeps that exception as a suppressed one.
int CallBack(jobject task) {
    JNIEnv* env = nullptr;
    if (!MainThread::IsCurrent() || MainThread::Vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_10) != JNI_OK) {
        return status::Refuse(status::kJavaFailure, "a call back into Java runs on the host main thread only");
    }
    // Held as a local reference while it runs: a task may run a whole test
    // suite that checks no global reference is held.
    jobject local = env->NewLocalRef(task);
    DeleteGlobal(env, task);
    jclass runnable = env->FindClass("java/lang/Runnable");
    jmethodID run = runnable != nullptr ? env->GetMethodID(runnable, "run", "()V") : nullptr;
    if (run != nullptr) {
        // The task's own host calls run operations of their own inside this one.
        const RunningOperation outer = CurrentOperation();
        JavaTask java_task(env);
        env->CallVoidMethod(local, run);
        SetRunningOperation(outer);
    }
    if (runnable != nullptr) env->DeleteLocalRef(runnable);
    env->DeleteLocalRef(local);
    if (env->ExceptionCheck()) return status::Refuse(status::kJavaFailure, "the call back into Java threw");
    return 0;
}

}  // namespace

namespace {
// Constant-initialized and trivially destructible, so it outlives every
// thread without a guard on each use.
constinit Counters g_counters;
}  // namespace

bool Armed() { return g_armed.load(std::memory_order_acquire) != 0; }

Counters& counters() { return g_counters; }

namespace {

// Returns the task of an entry it replaced, for the caller to release.
jobject Insert(std::string_view iface, std::string_view operation, ArmedFault armed) {
    Control& c = control();
    std::lock_guard lock(c.mutex);
    auto [it, inserted] = c.armed.try_emplace(Key(iface, operation), armed);
    if (inserted) {
        g_armed.fetch_add(1);
        return nullptr;
    }
    jobject earlier = it->second.task;
    it->second = armed;
    return earlier;
}

}  // namespace

void Arm(std::string_view iface, std::string_view operation, Fault fault, int code, int times) {
    if (times == 0 || fault == Fault::kCallBack) return;
    jobject earlier = Insert(iface, operation, ArmedFault{fault, code, times});
    // Only a call-back holds a reference, and replacing one needs an env.
    if (earlier != nullptr) {
        JNIEnv* env = nullptr;
        MainThread::Vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_10);
        DeleteGlobal(env, earlier);
    }
}

void ArmCallBack(JNIEnv* env, std::string_view iface, std::string_view operation, jobject task) {
    jobject earlier = Insert(iface, operation, ArmedFault{Fault::kCallBack, 0, 1, NewGlobal(env, task)});
    DeleteGlobal(env, earlier);
}

void DisarmAll(JNIEnv* env) {
    std::vector<jobject> tasks;
    {
        Control& c = control();
        std::lock_guard lock(c.mutex);
        for (const auto& [key, armed] : c.armed) {
            if (armed.task != nullptr) tasks.push_back(armed.task);
        }
        g_armed.fetch_sub(static_cast<int>(c.armed.size()));
        c.armed.clear();
    }
    for (jobject task : tasks) DeleteGlobal(env, task);
}

int Injected(std::string_view iface, std::string_view operation) {
    if (!Armed()) return 0;
    ArmedFault armed;
    {
        Control& c = control();
        std::lock_guard lock(c.mutex);
        auto it = c.armed.find(Key(iface, operation));
        if (it == c.armed.end()) return 0;
        armed = it->second;
        if (it->second.remaining > 0 && --it->second.remaining == 0) {
            c.armed.erase(it);
            g_armed.fetch_sub(1);
        }
    }
    if (armed.fault == Fault::kCallBack) return CallBack(armed.task);
    if (armed.fault == Fault::kStatus) {
        return status::Refuse(armed.code, "injected status " + std::to_string(armed.code) + " in " +
                                              std::string(iface) + "." + std::string(operation));
    }
#if defined(__aarch64__)
    // aarch64 divides by zero without a trap: the quotient is 0, and the
    // operation goes on as a host's would.
    if (armed.fault == Fault::kDivideByZero) {
        g_zero = armed.code / g_zero;
        return 0;
    }
#endif
    PerformFault(armed.fault, armed.code);
    throw std::logic_error("injected fault did not fault");
}

void SetDeclineFaults(bool decline) { g_decline.store(decline); }

bool DeclineFaults() { return g_decline.load(std::memory_order_relaxed); }

void SetWrongUniqueId(std::string_view iface, bool wrong) {
    Control& c = control();
    std::lock_guard lock(c.mutex);
    if (wrong) {
        c.wrong_ids.emplace(iface);
    } else {
        c.wrong_ids.erase(std::string(iface));
    }
    g_wrong_ids.store(static_cast<int>(c.wrong_ids.size()));
}

bool WrongUniqueId(std::string_view iface) {
    if (g_wrong_ids.load(std::memory_order_acquire) == 0) return false;
    Control& c = control();
    std::lock_guard lock(c.mutex);
    return c.wrong_ids.count(std::string(iface)) != 0;
}

void StartLog() {
    Control& c = control();
    std::lock_guard lock(c.mutex);
    c.log.clear();
    g_logging.store(true);
}

std::vector<LogEntry> StopLog() {
    Control& c = control();
    std::lock_guard lock(c.mutex);
    g_logging.store(false);
    return std::move(c.log);
}

bool LogEnabled() { return g_logging.load(std::memory_order_acquire); }

void Log(std::string_view iface, std::string_view operation, std::string arguments) {
    LogEntry entry{std::string(iface), std::string(operation), std::move(arguments), MainThread::IsCurrent(),
                   ThreadId()};
    Control& c = control();
    std::lock_guard lock(c.mutex);
    if (LogEnabled()) c.log.push_back(std::move(entry));
}

}  // namespace velkor::host
