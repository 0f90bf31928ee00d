// Java natives of velkor.host.Host: the start, model building and running
// code on the host main thread. Nothing but plain values crosses to the main
// thread here, except the task of runOnMainThread, which goes as a global
// reference.
#include <jni.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "host/deferred_call.hpp"
#include "host/fault_memory.hpp"
#include "host/java_exceptions.hpp"
#include "host/java_ids.hpp"
#include "host/main_thread.hpp"
#include "host/model.hpp"
#include "host/services.hpp"
#include "host/status.hpp"
#include "host/text.hpp"
#include "velkor_host_Host.h"

namespace velkor::host {
namespace {

// `what` names the task in a stall report.
template <class F>
bool OnMain(const char* what, F&& task) {
    return MainThread::Run([](void* context, JNIEnv* env) { (*static_cast<F*>(context))(env); }, &task, what);
}

// True, or false with IllegalStateException pending.
bool StartedOrThrow(JNIEnv* env) {
    if (HostStarted()) return true;
    ThrowJava(env, "java/lang/IllegalStateException", NotStartedMessage(true));
    return false;
}

// Null for a null string.
std::unique_ptr<std::u16string> Units(JNIEnv* env, jstring string) {
    if (string == nullptr) return nullptr;
    auto units = std::make_unique<std::u16string>();
    ReadJavaString(env, string, *units);
    return units;
}

std::array<double, 3> Point3(JNIEnv* env, jdoubleArray xyz) {
    std::array<double, 3> point{};
    if (xyz != nullptr && env->GetArrayLength(xyz) == 3) env->GetDoubleArrayRegion(xyz, 0, 3, point.data());
    return point;
}

struct Outcome {
    int status = 0;
    std::string message;
    unsigned tag = 0;
};

// Runs a model change on the main thread; a refusal becomes a VelkException.
template <class Change>
jint Build(JNIEnv* env, const char* what, Change&& change) {
    if (!StartedOrThrow(env)) return 0;
    Outcome outcome;
    OnMain(what, [&](JNIEnv*) {
        outcome.status = change(outcome.tag);
        if (outcome.status != 0) outcome.message = status::TakeMessage(outcome.status);
    });
    if (outcome.status != 0) {
        ThrowVelk(env, outcome.status, outcome.message);
        return 0;
    }
    return static_cast<jint>(outcome.tag);
}

}  // namespace
}  // namespace velkor::host

using namespace velkor::host;

extern "C" {

JNIEXPORT jboolean JNICALL Java_velkor_host_Host_start0(JNIEnv* env, jclass) {
    if (!InitJava(env) || !InitHandOver(env)) {
        if (!env->ExceptionCheck()) ThrowJava(env, "java/lang/IllegalStateException", "the host classes are incomplete");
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
        ThrowJava(env, "java/lang/IllegalStateException", "a host main thread was started already");
    }
}

JNIEXPORT void JNICALL Java_velkor_host_Host_stopServing0(JNIEnv*, jclass) { MainThread::Stop(); }

JNIEXPORT void JNICALL Java_velkor_host_Host_reportStallsAfter0(JNIEnv*, jclass, jdouble seconds) {
    // NaN and anything not above zero turn the report off.
    const double ms = seconds > 0 ? std::min(seconds * 1000.0, 1e15) : 0.0;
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
    auto units = Units(env, name);
    const auto from = Point3(env, start), to = Point3(env, end);
    return Build(env, "velkor.host.Host.newCurve0", [&](unsigned& tag) {
        Curve* curve = nullptr;
        const int s = TheModel().AddCurve(units.get(), from, to, &curve);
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
        for (std::size_t i = 0; i + 1 < flat.size(); i += 2) outline.push_back({flat[i], flat[i + 1]});
    }
    return Build(env, "velkor.host.Host.newSketch0", [&](unsigned& tag) {
        Sketch* sketch = nullptr;
        const int s = TheModel().AddSketch(units.get(), std::move(outline), &sketch);
        if (s == 0) tag = sketch->tag;
        return s;
    });
}

JNIEXPORT jstring JNICALL Java_velkor_host_Host_name0(JNIEnv* env, jclass, jint tag) {
    if (!StartedOrThrow(env)) return nullptr;
    std::u16string name;
    bool found = false;
    OnMain("velkor.host.Host.name0", [&](JNIEnv*) {
        if (const Object* object = TheModel().Find(static_cast<unsigned>(tag))) {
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

JNIEXPORT jobject JNICALL Java_velkor_host_Host_runOnMainThread0(JNIEnv* env, jclass, jobject task) {
    if (!StartedOrThrow(env)) return nullptr;
    if (task == nullptr) {
        ThrowJava(env, "java/lang/NullPointerException", "the task is null");
        return nullptr;
    }
    jclass callable = env->FindClass("java/util/concurrent/Callable");
    jmethodID call = env->GetMethodID(callable, "call", "()Ljava/lang/Object;");
    env->DeleteLocalRef(callable);
    jobject shared_task = NewGlobal(env, task);
    jobject result = nullptr, failure = nullptr;
    bool interrupted = false;
    const bool ran = OnMain("a Java task of Host.onMainThread", [&](JNIEnv* main_env) {
        if (main_env->PushLocalFrame(16) != JNI_OK) return;
        {
            JavaTask java_task(main_env);
            KeepOutcome(main_env, main_env->CallObjectMethod(shared_task, call), result, failure);
        }
        interrupted = TakeTaskInterrupt();
        main_env->PopLocalFrame(nullptr);
    });
    DeleteGlobal(env, shared_task);
    if (!ran) {
        StartedOrThrow(env);
        return nullptr;
    }
    // On the main thread itself the task ran here: its interrupt is this thread's already.
    if (interrupted) InterruptCaller(env);
    jobject local = result != nullptr ? env->NewLocalRef(result) : nullptr;
    DeleteGlobal(env, result);
    // The task's own frames are the ones that tell what failed: its
    // exception is thrown as it was raised.
    if (failure != nullptr) ThrowKept(env, failure);
    return local;
}

}  // extern "C"
