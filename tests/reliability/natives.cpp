// Test-only natives of the reliability suite (velkor.reliability.Natives).
#include <dlfcn.h>
#include <jni.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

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

extern "C" {

// The host layer's own ways onto the main thread hold a counted global
// reference while the code runs, which the Java suite checks to be none; this
// one holds its reference uncounted.
JNIEXPORT jboolean JNICALL Java_velkor_reliability_Natives_onHostMainThread0(JNIEnv* env, jclass, jclass cls,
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

// Calls the library's exported no-argument method on this thread, as the JVM
// would, and gives what Java cannot see once an exception is pending: the
// value returned along with it. {result, exception}, the exception cleared.
JNIEXPORT jobjectArray JNICALL Java_velkor_reliability_Natives_call0(JNIEnv* env, jclass, jstring symbol,
                                                                    jobject self, jboolean object_result) {
    const char* utf = env->GetStringUTFChars(symbol, nullptr);
    if (utf == nullptr) return nullptr;
    void* library = dlopen("libvelkorjava_cadcaeprep.so", RTLD_LAZY | RTLD_NOLOAD);
    void* function = library != nullptr ? dlsym(library, utf) : nullptr;
    if (library != nullptr) dlclose(library);
    env->ReleaseStringUTFChars(symbol, utf);
    jclass object_class = env->FindClass("java/lang/Object");
    if (function == nullptr || object_class == nullptr) return nullptr;

    jobject result = nullptr;
    if (object_result) {
        result = reinterpret_cast<jobject (*)(JNIEnv*, jobject)>(function)(env, self);
    } else {
        const jdouble value = reinterpret_cast<jdouble (*)(JNIEnv*, jobject)>(function)(env, self);
        jthrowable pending = env->ExceptionOccurred();
        env->ExceptionClear();
        jclass boxed = env->FindClass("java/lang/Double");
        result = env->CallStaticObjectMethod(boxed, env->GetStaticMethodID(boxed, "valueOf", "(D)Ljava/lang/Double;"),
                                             value);
        if (pending != nullptr) env->Throw(pending);
    }
    jthrowable pending = env->ExceptionOccurred();
    env->ExceptionClear();
    jobjectArray both = env->NewObjectArray(2, object_class, nullptr);
    if (both == nullptr) return nullptr;
    env->SetObjectArrayElement(both, 0, result);
    env->SetObjectArrayElement(both, 1, pending);
    return both;
}

// The file of the shared object whose function the kernel runs for the signal,
// or the disposition. Asked of the kernel itself: libjsig answers sigaction
// with the handler it chains to, not the one installed.
JNIEXPORT jstring JNICALL Java_velkor_reliability_Natives_handlerOf0(JNIEnv* env, jclass, jint sig) {
    struct KernelAction {
        void* handler;
        unsigned long flags;
        void* restorer;
        unsigned long mask;
    } current = {};
    if (syscall(SYS_rt_sigaction, sig, nullptr, &current, sizeof current.mask) != 0) {
        return env->NewStringUTF("(no disposition)");
    }
    if (current.handler == reinterpret_cast<void*>(SIG_DFL)) return env->NewStringUTF("SIG_DFL");
    if (current.handler == reinterpret_cast<void*>(SIG_IGN)) return env->NewStringUTF("SIG_IGN");
    Dl_info info = {};
    if (dladdr(current.handler, &info) == 0 || info.dli_fname == nullptr) return env->NewStringUTF("(unknown)");
    return env->NewStringUTF(info.dli_fname);
}

}  // extern "C"
