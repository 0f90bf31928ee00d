// Java natives of velkor.host.HostControl, for tests: counters, the operation
// log, injected failures, and calls into the library from unusual callers.
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "host/code_lookup.hpp"
#include "host/control.hpp"
#include "host/interfaces.hpp"
#include "host/java_exceptions.hpp"
#include "host/java_ids.hpp"
#include "host/main_thread.hpp"
#include "host/registrants.hpp"
#include "host/text.hpp"
#include "velkor_host_HostControl.h"

using namespace velkor::host;

extern "C" {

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
    Arm(Utf8Of(env, iface), Utf8Of(env, operation), static_cast<Fault>(fault), code, times);
}

JNIEXPORT void JNICALL Java_velkor_host_HostControl_callBack0(JNIEnv* env, jclass, jstring iface, jstring operation,
                                                        jobject task) {
    if (task == nullptr) {
        ThrowJava(env, "java/lang/NullPointerException", "the call-back task is null");
        return;
    }
    ArmCallBack(env, Utf8Of(env, iface), Utf8Of(env, operation), task);
}

JNIEXPORT void JNICALL Java_velkor_host_HostControl_declineFaults0(JNIEnv*, jclass, jboolean decline) {
    SetDeclineFaults(decline != JNI_FALSE);
}

JNIEXPORT void JNICALL Java_velkor_host_HostControl_disarm0(JNIEnv* env, jclass) { DisarmAll(env); }

JNIEXPORT void JNICALL Java_velkor_host_HostControl_wrongUniqueId0(JNIEnv* env, jclass, jstring iface, jboolean wrong) {
    SetWrongUniqueId(Utf8Of(env, iface), wrong != JNI_FALSE);
}

JNIEXPORT jlong JNICALL Java_velkor_host_HostControl_lookups0(JNIEnv* env, jclass, jstring iface) {
    return InterfaceLookups(Utf8Of(env, iface).c_str());
}

JNIEXPORT void JNICALL Java_velkor_host_HostControl_startLog0(JNIEnv*, jclass) { StartLog(); }

namespace {

jobjectArray Strings(JNIEnv* env, const std::vector<std::string>& lines) {
    jclass string_class = env->FindClass("java/lang/String");
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(lines.size()), string_class, nullptr);
    env->DeleteLocalRef(string_class);
    if (array == nullptr) return nullptr;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        jstring line = NewJavaString(env, lines[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), line);
        env->DeleteLocalRef(line);
    }
    return array;
}

}  // namespace

// One line per entry: interface, operation, arguments, main thread (1/0),
// thread id, separated by tabs.
JNIEXPORT jobjectArray JNICALL Java_velkor_host_HostControl_stopLog0(JNIEnv* env, jclass) {
    std::vector<std::string> lines;
    for (const LogEntry& e : StopLog()) {
        lines.push_back(e.iface + '\t' + e.operation + '\t' + e.arguments + '\t' + (e.main_thread ? "1" : "0") + '\t' +
                        std::to_string(e.thread_id));
    }
    return Strings(env, lines);
}

namespace {

// The library's export of that name, or null with IllegalArgumentException pending.
void* ExportOrThrow(JNIEnv* env, jstring symbol) {
    void* function = LibraryExport(Utf8Of(env, symbol));
    if (function == nullptr) {
        ThrowJava(env, "java/lang/IllegalArgumentException", "the library exports no " + Utf8Of(env, symbol));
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
    std::thread([&] {
        JNIEnv* native_env = nullptr;
        JavaVMAttachArgs args{JNI_VERSION_10, const_cast<char*>("velkor-native-caller"), nullptr};
        if (MainThread::Vm()->AttachCurrentThread(reinterpret_cast<void**>(&native_env), &args) != JNI_OK) return;
        attached = true;
        jobject value = nullptr;
        if (object_result) {
            value = reinterpret_cast<jobject (*)(JNIEnv*, jobject)>(function)(native_env, shared_self);
        } else {
            number = reinterpret_cast<jdouble (*)(JNIEnv*, jobject)>(function)(native_env, shared_self);
        }
        KeepOutcome(native_env, value, result, failure);
        MainThread::Vm()->DetachCurrentThread();
    }).join();
    DeleteGlobal(env, shared_self);
    if (!attached) {
        ThrowJava(env, "java/lang/IllegalStateException", "no native thread could be attached");
        return nullptr;
    }
    jobject local = nullptr;
    if (object_result) {
        local = result != nullptr ? env->NewLocalRef(result) : nullptr;
        DeleteGlobal(env, result);
    } else {
        local = Boxed(env, number);
        if (local == nullptr) {
            DeleteGlobal(env, failure);
            return nullptr;
        }
    }
    if (failure != nullptr) {
        ThrowKept(env, failure);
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
        jobject value = reinterpret_cast<jobject (*)(JNIEnv*, jobject)>(function)(env, shared_self);
        DeleteGlobal(env, shared_self);
        return value;
    }
    const jdouble number = reinterpret_cast<jdouble (*)(JNIEnv*, jobject)>(function)(env, shared_self);
    DeleteGlobal(env, shared_self);
    if (env->ExceptionCheck()) return nullptr;
    return Boxed(env, number);
}

JNIEXPORT jobjectArray JNICALL Java_velkor_host_HostControl_registeredModules0(JNIEnv* env, jclass) {
    std::vector<std::string> modules;
    for (int i = 0; i < halm_registered_count(); ++i) modules.emplace_back(halm_registered_module(i));
    return Strings(env, modules);
}

}  // extern "C"
