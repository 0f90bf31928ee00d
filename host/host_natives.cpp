// Java natives of the host layer itself: velkor.host.Host (start, model building,
// running code on the host main thread) and velkor.host.HostControl (for tests).
// Nothing but plain values crosses to the main thread here, except the task
// of runOnMainThread, which goes as a global reference.
#include <jni.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/code_lookup.hpp"
#include "host/control.hpp"
#include "host/fault_memory.hpp"
#include "host/interfaces.hpp"
#include "host/java_support.hpp"
#include "host/main_thread.hpp"
#include "host/main_thread_handover.hpp"
#include "host/model.hpp"
#include "host/registrants.hpp"
#include "host/status.hpp"
#include "host/text.hpp"
#include "velkor_host_Host.h"
#include "velkor_host_HostControl.h"

namespace velkor::host {
namespace {

// `what` names the task in a stall report.
template <class F>
bool OnMain(const char* what, F&& task) {
    // Only the address of the task crosses, through a captureless lambda that converts to a plain
    // function pointer. The task and the locals it captures by reference live on the caller's
    // stack, so nothing may use them once OnMain has returned. False means that the task did not
    // run.
    return MainThread::Run([](void* context, JNIEnv* env) { (*static_cast<F*>(context))(env); }, &task, what);
}

// When this returns false an exception is pending, so the caller must return at once. True holds
// for the moment of the check only: the host can still stop before a task reaches the main thread.
bool RequireStarted(JNIEnv* env) {
    if (HostStarted()) return true;
    ThrowNew(env, "java/lang/IllegalStateException",
             MainThread::Stopped() ? "the host has stopped" : "the host is not started: call velkor.host.Host.start() first");
    return false;
}

// Null for a null string.
std::unique_ptr<std::u16string> Units(JNIEnv* env, jstring string) {
    if (string == nullptr) return nullptr;
    const jsize length = env->GetStringLength(string);
    // The length counts UTF-16 units, so a character outside the basic plane takes two. An empty
    // string gives a non-null pointer to an empty text, which keeps it apart from null. The region
    // call copies, so nothing has to be released to the JVM.
    auto units = std::make_unique<std::u16string>(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(string, 0, length, reinterpret_cast<jchar*>(units->data()));
    return units;
}

// Null and the empty string both come out empty here; use Units where the difference matters.
std::string Utf8(JNIEnv* env, jstring string) {
    auto units = Units(env, string);
    return units ? ToUtf8(*units) : std::string();
}

std::array<double, 3> Point3(JNIEnv* env, jdoubleArray xyz) {
    // Anything but exactly three numbers leaves the origin: null or an array of two gives (0, 0,
    // 0), with no exception.
    std::array<double, 3> point{};
    if (xyz != nullptr && env->GetArrayLength(xyz) == 3) env->GetDoubleArrayRegion(xyz, 0, 3, point.data());
    return point;
}

// Written by the task and read by the calling thread after OnMain returns. Status 0 means that tag
// counts; any other status means that message does.
struct Outcome {
    int status = 0;
    std::string message;
    unsigned tag = 0;
};

// Runs a model change on the main thread; a refusal becomes a VelkException.
template <class Change>
jint Build(JNIEnv* env, const char* what, Change&& change) {
    if (!RequireStarted(env)) return 0;
    Outcome outcome;
    OnMain(what, [&](JNIEnv*) {
        outcome.status = change(outcome.tag);
        if (outcome.status != 0) outcome.message = status::TakeMessage(outcome.status);
    });
    // Thrown here and not inside the task, because an exception is pending per thread and has to
    // be raised on the one that returns to Java.
    if (outcome.status != 0) {
        ThrowVelk(env, outcome.status, outcome.message);
        return 0;
    }
    // A tag above 0x7FFFFFFF reaches Java as a negative int: 0xFFFFFFFF becomes -1. name0 casts it
    // back to unsigned, so the same object is found.
    return static_cast<jint>(outcome.tag);
}

}  // namespace
}  // namespace velkor::host

using namespace velkor::host;

extern "C" {

JNIEXPORT jboolean JNICALL Java_velkor_host_Host_start0(JNIEnv* env, jclass) {
    if (!InitJava(env) || !InitHandOver(env)) {
        // An exception left by a failed lookup says more than this text, so it is kept; the
        // general one is raised only when none is pending.
        if (!env->ExceptionCheck()) ThrowNew(env, "java/lang/IllegalStateException", "the host classes are incomplete");
        return JNI_FALSE;
    }
    // Before any host call can fault: the filter declines faults in the JVM's code.
    RememberJvmCode(reinterpret_cast<const void*>(env->functions->GetVersion));
    return JNI_TRUE;
}

// Runs inside a native method of velkor.host.Host, so that FindClass on the main
// thread resolves through the loader of the velkor classes.
JNIEXPORT void JNICALL Java_velkor_host_Host_serve0(JNIEnv* env, jclass) {
    if (!MainThread::Serve(env)) {
        ThrowNew(env, "java/lang/IllegalStateException", "a host main thread was started already");
    }
}

JNIEXPORT void JNICALL Java_velkor_host_Host_stopServing0(JNIEnv*, jclass) { MainThread::Stop(); }

JNIEXPORT void JNICALL Java_velkor_host_Host_reportStallsAfter0(JNIEnv*, jclass, jdouble seconds) {
    // NaN and anything not above zero turn the report off.
    const double ms = seconds > 0 ? std::min(seconds * 1000.0, 1e15) : 0.0;
    // Rounding up keeps a tiny positive wait from becoming 0, which means off: 0.0004 s is 0.4 ms
    // and becomes 1 ms. The cap of 1e15 ms lets even an infinite argument fit into a long long.
    MainThread::ReportStallsAfter(std::chrono::milliseconds(static_cast<long long>(std::ceil(ms))));
}

JNIEXPORT jboolean JNICALL Java_velkor_host_Host_awaitMainThread0(JNIEnv*, jclass) {
    return MainThread::AwaitServing() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_velkor_host_Host_isMainThread0(JNIEnv*, jclass) {
    return MainThread::IsCurrent() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_velkor_host_Host_newCurve0(JNIEnv* env, jclass, jstring name, jdoubleArray start,
                                                  jdoubleArray end) {
    // The Java arguments are copied to C++ values before Build, since env and its local references
    // are valid on the calling thread only. The other natives that build model objects do the
    // same.
    auto units = Units(env, name);
    const auto from = Point3(env, start), to = Point3(env, end);
    return Build(env, "velkor.host.Host.newCurve0", [&](unsigned& tag) {
        Curve* curve = nullptr;
        const int s = TheModel().AddCurve(units.get(), from, to, &curve);
        // The tag is read while still on the main thread, so the pointer to the model's object
        // never leaves the task.
        if (s == 0) tag = curve->tag;
        return s;
    });
}

JNIEXPORT jint JNICALL Java_velkor_host_Host_newMaterial0(JNIEnv* env, jclass, jstring name) {
    auto units = Units(env, name);
    return Build(env, "velkor.host.Host.newMaterial0", [&](unsigned& tag) {
        Material* material = nullptr;
        const int s = TheModel().AddMaterial(units.get(), &material);
        if (s == 0) tag = material->tag;
        return s;
    });
}

JNIEXPORT jint JNICALL Java_velkor_host_Host_newSketch0(JNIEnv* env, jclass, jstring name, jdoubleArray xy) {
    auto units = Units(env, name);
    std::vector<std::array<double, 2>> outline;
    if (xy != nullptr) {
        std::vector<double> flat(static_cast<std::size_t>(env->GetArrayLength(xy)));
        env->GetDoubleArrayRegion(xy, 0, static_cast<jsize>(flat.size()), flat.data());
        // Takes the numbers in pairs and ignores an odd last one: five numbers give two points.
        // Testing i + 1 against the size, instead of i against size - 1, also keeps an empty array
        // from wrapping around.
        for (std::size_t i = 0; i + 1 < flat.size(); i += 2) outline.push_back({flat[i], flat[i + 1]});
    }
    return Build(env, "velkor.host.Host.newSketch0", [&](unsigned& tag) {
        Sketch* sketch = nullptr;
        // The move empties the captured outline, so this change can run only once.
        const int s = TheModel().AddSketch(units.get(), std::move(outline), &sketch);
        if (s == 0) tag = sketch->tag;
        return s;
    });
}

JNIEXPORT jstring JNICALL Java_velkor_host_Host_name0(JNIEnv* env, jclass, jint tag) {
    if (!RequireStarted(env)) return nullptr;
    std::u16string name;
    // A flag of its own, so that an object with an empty name is not taken for a missing one.
    bool found = false;
    OnMain("velkor.host.Host.name0", [&](JNIEnv*) {
        if (const Object* object = TheModel().Find(static_cast<unsigned>(tag))) {
            // Copied inside the task, so that the model's object is not read from the calling
            // thread.
            name = object->name;
            found = true;
        }
    });
    if (!found) {
        ThrowVelk(env, status::kUnknownHandle, "no host object has tag " + std::to_string(static_cast<unsigned>(tag)));
        return nullptr;
    }
    return env->NewString(reinterpret_cast<const jchar*>(name.data()), static_cast<jsize>(name.size()));
}

// The task, its result and its exception cross between threads as global references, since a local
// one is valid only on the thread that made it. Each is turned into a local reference of the
// caller before the global is released. A null return means either that the task returned null or
// that an exception is pending.
JNIEXPORT jobject JNICALL Java_velkor_host_Host_runOnMainThread0(JNIEnv* env, jclass, jobject task) {
    if (!RequireStarted(env)) return nullptr;
    if (task == nullptr) {
        ThrowNew(env, "java/lang/NullPointerException", "the task is null");
        return nullptr;
    }
    jclass callable = env->FindClass("java/util/concurrent/Callable");
    // Method IDs are not bound to a thread, and Callable is a class of the boot loader that is not
    // unloaded, so the ID stays good on the main thread after the class reference is gone.
    jmethodID call = env->GetMethodID(callable, "call", "()Ljava/lang/Object;");
    env->DeleteLocalRef(callable);
    jobject shared_task = NewGlobal(env, task);
    jobject result = nullptr, failure = nullptr;
    bool interrupted = false;
    const bool ran = OnMain("a Java task of Host.onMainThread", [&](JNIEnv* main_env) {
        // Popping this frame frees the local references made for the task. Without it they could
        // pile up on the main thread, which stays inside one native method while it serves.
        if (main_env->PushLocalFrame(16) != JNI_OK) return;
        {
            // The inner block ends java_task before TakeTaskInterrupt is called; keep that order.
            JavaTask java_task(main_env);
            jobject value = main_env->CallObjectMethod(shared_task, call);
            if (main_env->ExceptionCheck()) {
                jthrowable pending = main_env->ExceptionOccurred();
                // Cleared before NewGlobal, as few JNI functions may be called with an exception
                // pending. The local reference in pending keeps the throwable alive meanwhile.
                main_env->ExceptionClear();
                failure = NewGlobal(main_env, pending);
            } else if (value != nullptr) {
                result = NewGlobal(main_env, value);
            }
        }
        interrupted = TakeTaskInterrupt();
        main_env->PopLocalFrame(nullptr);
    });
    DeleteGlobal(env, shared_task);
    if (!ran) {
        // Called for the exception it raises: the same check passed above, so the host can have
        // stopped in between.
        RequireStarted(env);
        return nullptr;
    }
    // On the main thread itself the task ran here: its interrupt is this thread's already.
    if (interrupted) InterruptCaller(env);
    // The local reference must exist before the global one is deleted, or the result could be
    // collected. If the task threw, result is null and so is local.
    jobject local = result != nullptr ? env->NewLocalRef(result) : nullptr;
    DeleteGlobal(env, result);
    if (failure != nullptr) {
        // The task's own frames are the ones that tell what failed: its
        // exception is thrown as it was raised.
        auto thrown = static_cast<jthrowable>(env->NewLocalRef(failure));
        DeleteGlobal(env, failure);
        env->Throw(thrown);
    }
    return local;
}

// Reads one counter per call, so values fetched one after another are no common snapshot while
// other threads count. An unknown number gives -1.
JNIEXPORT jlong JNICALL Java_velkor_host_HostControl_counter0(JNIEnv*, jclass, jint which) {
    Counters& c = counters();
    switch (which) {
        case velkor_host_HostControl_TEXTS_ALIVE: return c.texts_alive.load();
        case velkor_host_HostControl_GLOBAL_REFS: return c.global_refs.load();
        case velkor_host_HostControl_HOST_OPERATIONS: return c.host_operations.load();
        case velkor_host_HostControl_OFF_MAIN_OPERATIONS: return c.off_main_operations.load();
        case velkor_host_HostControl_DEFERRED_CALLS: return c.deferred_calls.load();
        case velkor_host_HostControl_FAULTS_FILTERED: return c.faults_filtered.load();
        case velkor_host_HostControl_CALLS_STARTED: return c.calls_started.load();
        default: return -1;
    }
}

JNIEXPORT void JNICALL Java_velkor_host_HostControl_arm0(JNIEnv* env, jclass, jstring iface, jstring operation, jint fault,
                                                    jint code, jint times) {
    // The strings are temporaries that live until Arm returns; the key it stores is its own copy.
    // A times of 0 arms nothing, and neither does the call-back kind, which needs the task that
    // only callBack0 passes.
    Arm(Utf8(env, iface), Utf8(env, operation), static_cast<Fault>(fault), code, times);
}

JNIEXPORT void JNICALL Java_velkor_host_HostControl_callBack0(JNIEnv* env, jclass, jstring iface, jstring operation,
                                                        jobject task) {
    // Refused here, where the caller can still be told: a null task would otherwise surface only
    // when the armed operation runs.
    if (task == nullptr) {
        ThrowNew(env, "java/lang/NullPointerException", "the call-back task is null");
        return;
    }
    ArmCallBack(env, Utf8(env, iface), Utf8(env, operation), task);
}

JNIEXPORT void JNICALL Java_velkor_host_HostControl_declineFaults0(JNIEnv*, jclass, jboolean decline) {
    SetDeclineFaults(decline != JNI_FALSE);
}

JNIEXPORT void JNICALL Java_velkor_host_HostControl_disarm0(JNIEnv* env, jclass) { DisarmAll(env); }

JNIEXPORT void JNICALL Java_velkor_host_HostControl_wrongUniqueId0(JNIEnv* env, jclass, jstring iface, jboolean wrong) {
    SetWrongUniqueId(Utf8(env, iface), wrong != JNI_FALSE);
}

JNIEXPORT jlong JNICALL Java_velkor_host_HostControl_lookups0(JNIEnv* env, jclass, jstring iface) {
    return InterfaceLookups(Utf8(env, iface).c_str());
}

JNIEXPORT void JNICALL Java_velkor_host_HostControl_startLog0(JNIEnv*, jclass) { StartLog(); }

namespace {

// Returns null with an exception pending when the array cannot be allocated; an empty list gives
// an empty array.
jobjectArray Strings(JNIEnv* env, const std::vector<std::string>& lines) {
    jclass string_class = env->FindClass("java/lang/String");
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(lines.size()), string_class, nullptr);
    env->DeleteLocalRef(string_class);
    if (array == nullptr) return nullptr;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        jstring line = NewJavaString(env, lines[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), line);
        // Released in each round, because a long log would otherwise hold one local reference per
        // line, and JNI promises room for only 16 without asking for more.
        env->DeleteLocalRef(line);
    }
    return array;
}

}  // namespace

// One line per entry: interface, operation, arguments, main thread (1/0),
// thread id, separated by tabs.
JNIEXPORT jobjectArray JNICALL Java_velkor_host_HostControl_stopLog0(JNIEnv* env, jclass) {
    std::vector<std::string> lines;
    // StopLog switches logging off and moves the entries out under its lock, so the lines are
    // built here without holding up threads that log.
    for (const LogEntry& e : StopLog()) {
        lines.push_back(e.iface + '\t' + e.operation + '\t' + e.arguments + '\t' + (e.main_thread ? "1" : "0") + '\t' +
                        std::to_string(e.thread_id));
    }
    return Strings(env, lines);
}

namespace {

// The library's export of that name, or null with IllegalArgumentException pending.
void* ExportOrThrow(JNIEnv* env, jstring symbol) {
    void* function = LibraryExport(Utf8(env, symbol));
    if (function == nullptr) {
        ThrowNew(env, "java/lang/IllegalArgumentException", "the library exports no " + Utf8(env, symbol));
    }
    return function;
}

// A java.lang.Double, or null with the JVM's exception pending.
jobject Boxed(JNIEnv* env, double number) {
    jclass boxed = env->FindClass("java/lang/Double");
    if (boxed == nullptr) return nullptr;
    jmethodID value_of = env->GetStaticMethodID(boxed, "valueOf", "(D)Ljava/lang/Double;");
    jobject local = value_of != nullptr ? env->CallStaticObjectMethod(boxed, value_of, number) : nullptr;
    // Checked before any other JNI call, as -Xcheck:jni requires after a Java call.
    if (env->ExceptionCheck()) local = nullptr;
    // Deleting a local reference is among the few JNI calls allowed with an exception pending, so
    // this needs no branch of its own.
    env->DeleteLocalRef(boxed);
    return local;
}

}  // namespace

// Calls an exported no-argument method of the library from a native thread that
// has no Java frame, the way a host-side caller would.
JNIEXPORT jobject JNICALL Java_velkor_host_HostControl_callFromNativeThread0(JNIEnv* env, jclass, jstring symbol,
                                                                        jobject self, jboolean object_result) {
    void* function = ExportOrThrow(env, symbol);
    if (function == nullptr) return nullptr;
    jobject shared_self = NewGlobal(env, self);
    jobject result = nullptr, failure = nullptr;
    double number = 0.0;
    bool attached = false;
    // Joined at once, so the locals captured by reference outlive the thread, and what it wrote to
    // them is visible here without atomics.
    std::thread([&] {
        JNIEnv* native_env = nullptr;
        JavaVMAttachArgs args{JNI_VERSION_10, const_cast<char*>("velkor-native-caller"), nullptr};
        if (MainThread::Vm()->AttachCurrentThread(reinterpret_cast<void**>(&native_env), &args) != JNI_OK) return;
        attached = true;
        jobject value = nullptr;
        if (object_result) {
            // Nothing checks the export's real signature: object_result alone decides between an
            // object and a double as the return type, so the Java caller must pass the flag that
            // fits the symbol.
            value = reinterpret_cast<jobject (*)(JNIEnv*, jobject)>(function)(native_env, shared_self);
        } else {
            number = reinterpret_cast<jdouble (*)(JNIEnv*, jobject)>(function)(native_env, shared_self);
        }
        // The value and the exception are local to this thread and end when it detaches, so
        // whichever is kept becomes a global reference first.
        if (native_env->ExceptionCheck()) {
            jthrowable pending = native_env->ExceptionOccurred();
            native_env->ExceptionClear();
            failure = NewGlobal(native_env, pending);
        } else if (value != nullptr) {
            result = NewGlobal(native_env, value);
        }
        MainThread::Vm()->DetachCurrentThread();
    }).join();
    DeleteGlobal(env, shared_self);
    if (!attached) {
        ThrowNew(env, "java/lang/IllegalStateException", "no native thread could be attached");
        return nullptr;
    }
    jobject local = nullptr;
    if (object_result) {
        local = result != nullptr ? env->NewLocalRef(result) : nullptr;
        DeleteGlobal(env, result);
    } else {
        // Boxed before the failure is thrown, because valueOf must not be called with an exception
        // pending. If boxing itself fails, its exception stands and the called method's is
        // dropped.
        local = Boxed(env, number);
        if (local == nullptr) {
            DeleteGlobal(env, failure);
            return nullptr;
        }
    }
    if (failure != nullptr) {
        auto thrown = static_cast<jthrowable>(env->NewLocalRef(failure));
        DeleteGlobal(env, failure);
        env->Throw(thrown);
        return nullptr;
    }
    return local;
}

// Calls an exported no-argument method of the library straight from C++ inside
// this native method, on the calling thread, the way host-side code inside some
// other native method would: the Java frame on top is this method's, not the
// called one's. self goes as a global reference, so no local one is handed over.
JNIEXPORT jobject JNICALL Java_velkor_host_HostControl_callFromThisThread0(JNIEnv* env, jclass, jstring symbol,
                                                                      jobject self, jboolean object_result) {
    void* function = ExportOrThrow(env, symbol);
    if (function == nullptr) return nullptr;
    jobject shared_self = NewGlobal(env, self);
    if (object_result) {
        // The call runs on this thread with this env, so the returned reference can go straight
        // back to Java, as can an exception the method left pending.
        jobject value = reinterpret_cast<jobject (*)(JNIEnv*, jobject)>(function)(env, shared_self);
        DeleteGlobal(env, shared_self);
        return value;
    }
    const jdouble number = reinterpret_cast<jdouble (*)(JNIEnv*, jobject)>(function)(env, shared_self);
    DeleteGlobal(env, shared_self);
    // Boxing would call into Java, which is not allowed with an exception pending; returning null
    // lets the called method's own exception reach the caller.
    if (env->ExceptionCheck()) return nullptr;
    return Boxed(env, number);
}

JNIEXPORT jobjectArray JNICALL Java_velkor_host_HostControl_registeredModules0(JNIEnv* env, jclass) {
    std::vector<std::string> modules;
    for (int i = 0; i < halm_registered_count(); ++i) modules.emplace_back(halm_registered_module(i));
    return Strings(env, modules);
}

}  // extern "C"
