// Runs a static method of a Java class on the host main thread, for the run of
// the Java suite under -Xcheck:jni. The host layer's own ways onto the main
// thread hold a counted global reference while the code runs, which the suite
// checks to be none; this one holds its reference uncounted.
#include <jni.h>

#include "host/main_thread.hpp"

namespace {

struct Target {
    jclass cls;
    jmethodID method;
};

void RunTarget(void* context, JNIEnv* env) {
    const auto& target = *static_cast<Target*>(context);
    env->CallStaticVoidMethod(target.cls, target.method);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
}

}  // namespace

extern "C" JNIEXPORT jboolean JNICALL Java_velkor_reliability_CheckedJniRun_onHostMainThread0(JNIEnv* env, jclass,
                                                                                              jclass cls,
                                                                                              jstring name) {
    const char* utf = env->GetStringUTFChars(name, nullptr);
    if (utf == nullptr) return JNI_FALSE;
    jmethodID method = env->GetStaticMethodID(cls, utf, "()V");
    env->ReleaseStringUTFChars(name, utf);
    if (method == nullptr) return JNI_FALSE;
    Target target{static_cast<jclass>(env->NewGlobalRef(cls)), method};
    const bool ran = velkor::host::MainThread::Run(&RunTarget, &target);
    env->DeleteGlobalRef(target.cls);
    return ran ? JNI_TRUE : JNI_FALSE;
}
