#include "host/java_exceptions.hpp"

#include <string>

#include "host/java_ids.hpp"
#include "host/main_thread.hpp"
#include "host/status.hpp"
#include "host/text.hpp"

namespace velkor::host {
namespace {

// Throws what make() made, the exception pending before as its suppressed one.
template <class Make>
void ThrowKeepingPending(JNIEnv* env, Make make) {
    jthrowable earlier = env->ExceptionOccurred();
    if (earlier != nullptr) env->ExceptionClear();
    auto raised = static_cast<jthrowable>(make());
    if (raised == nullptr) return;  // the JVM's own failure is pending instead
    if (earlier != nullptr) {
        env->CallVoidMethod(raised, Java().add_suppressed, earlier);
        if (env->ExceptionCheck()) return;  // the JVM's own failure is pending instead
    }
    env->Throw(raised);
}

jstring JavaStringOrNull(JNIEnv* env, const std::string& text) {
    return text.empty() ? nullptr : NewJavaString(env, text);
}

}  // namespace

void ThrowVelk(JNIEnv* env, int code, const std::string& message) {
    // After the stop as before the start: the same exception class.
    if (!JavaReady() || (code == status::kHostNotStarted && MainThread::Stopped())) {
        ThrowJava(env, "java/lang/IllegalStateException", message + " (status " + std::to_string(code) + ")");
        return;
    }
    ThrowKeepingPending(env, [&] {
        return env->NewObject(Java().velk_exception, Java().velk_init, static_cast<jint>(code), NewJavaString(env, message));
    });
}

void ReportFault(JNIEnv* env, const FaultReport& report) {
    if (!JavaReady()) {
        ThrowJava(env, "java/lang/Error", report.message);
        return;
    }
    const CodeSite& site = report.site;
    const bool in_module = report.located && !site.module.empty();
    ThrowKeepingPending(env, [&] {
        return env->NewObject(Java().fault_exception, Java().fault_init, static_cast<jint>(report.signal),
                              NewJavaString(env, report.message), JavaStringOrNull(env, report.operation),
                              static_cast<jlong>(report.located ? site.address : 0),
                              JavaStringOrNull(env, site.module), static_cast<jlong>(in_module ? site.offset : -1),
                              JavaStringOrNull(env, site.symbol));
    });
}

void ThrowJava(JNIEnv* env, const char* class_name, const std::string& message) {
    if (env->ExceptionCheck()) env->ExceptionClear();
    jclass cls = env->FindClass(class_name);
    if (cls == nullptr) return;
    env->ThrowNew(cls, message.c_str());
    env->DeleteLocalRef(cls);
}

}  // namespace velkor::host
