#include "host/java_exceptions.hpp"

#include <string>

#include "host/java_ids.hpp"
#include "host/main_thread.hpp"
#include "host/status.hpp"
#include "host/text.hpp"

namespace velkor::host {
namespace {

void ThrowKeepingPending(JNIEnv* env, jclass cls, jmethodID init, int number, const std::string& message) {
    jthrowable earlier = env->ExceptionOccurred();
    if (earlier != nullptr) env->ExceptionClear();
    jstring text = NewJavaString(env, message);
    auto raised = static_cast<jthrowable>(env->NewObject(cls, init, static_cast<jint>(number), text));
    if (raised == nullptr) return;  // the JVM's own failure is pending instead
    if (earlier != nullptr) {
        env->CallVoidMethod(raised, Java().add_suppressed, earlier);
        if (env->ExceptionCheck()) return;  // the JVM's own failure is pending instead
    }
    env->Throw(raised);
}

}  // namespace

void ThrowVelk(JNIEnv* env, int code, const std::string& message) {
    // After the stop as before the start: the same exception class.
    if (!JavaReady() || (code == status::kHostNotStarted && MainThread::Stopped())) {
        ThrowJava(env, "java/lang/IllegalStateException", message + " (status " + std::to_string(code) + ")");
        return;
    }
    ThrowKeepingPending(env, Java().velk_exception, Java().velk_init, code, message);
}

void ReportFault(JNIEnv* env, int signal, const std::string& message) {
    if (!JavaReady()) {
        ThrowJava(env, "java/lang/Error", message);
        return;
    }
    ThrowKeepingPending(env, Java().fault_exception, Java().fault_init, signal, message);
}

void ThrowJava(JNIEnv* env, const char* class_name, const std::string& message) {
    if (env->ExceptionCheck()) env->ExceptionClear();
    jclass cls = env->FindClass(class_name);
    if (cls == nullptr) return;
    env->ThrowNew(cls, message.c_str());
    env->DeleteLocalRef(cls);
}

}  // namespace velkor::host
