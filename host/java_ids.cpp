#include "host/java_ids.hpp"

#include <atomic>

#include "host/control.hpp"
#include "host/java_exceptions.hpp"
#include "host/model.hpp"

namespace velkor::host {
namespace {

JavaIds g_ids{};
std::atomic<bool> g_ready{false};

}  // namespace

jclass Permanent(JNIEnv* env, const char* name) {
    jclass local = env->FindClass(name);
    if (local == nullptr) return nullptr;
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

bool InitJava(JNIEnv* env) {
    if (g_ready.load()) return true;
    JavaIds ids{};
    ids.host_object = Permanent(env, "velkor/HostObject");
    ids.iterator_state = Permanent(env, "velkor/IteratorState");
    ids.enum_base = Permanent(env, "java/lang/Enum");
    ids.velk_exception = Permanent(env, "velkor/VelkException");
    ids.fault_exception = Permanent(env, "velkor/NativeFaultException");
    jclass protocol = env->FindClass("velkor/RemotingProtocol");
    jclass throwable = env->FindClass("java/lang/Throwable");
    if (!ids.host_object || !ids.iterator_state || !ids.enum_base || !ids.velk_exception || !ids.fault_exception ||
        !protocol || !throwable) {
        return false;
    }
    ids.tag = env->GetFieldID(ids.host_object, "tag", "I");
    ids.protocol = env->GetFieldID(ids.host_object, "protocol", "Lvelkor/RemotingProtocol;");
    ids.peer = env->GetMethodID(protocol, "peer", "(II)Lvelkor/HostObject;");
    ids.position = env->GetFieldID(ids.iterator_state, "position", "I");
    ids.current = env->GetFieldID(ids.iterator_state, "current", "Ljava/lang/Object;");
    ids.ordinal = env->GetMethodID(ids.enum_base, "ordinal", "()I");
    ids.velk_init = env->GetMethodID(ids.velk_exception, "<init>", "(ILjava/lang/String;)V");
    ids.fault_init = env->GetMethodID(ids.fault_exception, "<init>",
                                      "(ILjava/lang/String;Ljava/lang/String;JLjava/lang/String;JLjava/lang/String;)V");
    ids.add_suppressed = env->GetMethodID(throwable, "addSuppressed", "(Ljava/lang/Throwable;)V");
    if (!ids.tag || !ids.protocol || !ids.peer || !ids.position || !ids.current || !ids.ordinal || !ids.velk_init ||
        !ids.fault_init || !ids.add_suppressed) {
        return false;
    }
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    if (vm->GetEnv(reinterpret_cast<void**>(&ids.jvmti), JVMTI_VERSION_1_2) != JNI_OK) ids.jvmti = nullptr;
    g_ids = ids;
    g_ready.store(true);
    return true;
}

bool JavaReady() { return g_ready.load(std::memory_order_acquire); }

const JavaIds& Java() { return g_ids; }

jobject NewGlobal(JNIEnv* env, jobject object) {
    jobject global = env->NewGlobalRef(object);
    if (global != nullptr) counters().global_refs.fetch_add(1, std::memory_order_relaxed);
    return global;
}

void DeleteGlobal(JNIEnv* env, jobject object) {
    if (object == nullptr) return;
    env->DeleteGlobalRef(object);
    counters().global_refs.fetch_sub(1, std::memory_order_relaxed);
}

void KeepOutcome(JNIEnv* env, jobject value, jobject& result, jobject& failure) {
    if (env->ExceptionCheck()) {
        jthrowable pending = env->ExceptionOccurred();
        env->ExceptionClear();
        failure = NewGlobal(env, pending);
    } else if (value != nullptr) {
        result = NewGlobal(env, value);
    }
}

void ThrowKept(JNIEnv* env, jobject failure) {
    auto thrown = static_cast<jthrowable>(env->NewLocalRef(failure));
    DeleteGlobal(env, failure);
    env->Throw(thrown);
}

jobject PeerOf(JNIEnv* env, jobject protocol, const Object& object) {
    return PeerOf(env, protocol, object.KindCode(), object.tag);
}

jobject PeerOf(JNIEnv* env, jobject protocol, int kind_code, unsigned tag) {
    if (protocol == nullptr) {
        ThrowJava(env, "java/lang/NullPointerException", "the remoting protocol is null");
        return nullptr;
    }
    return env->CallObjectMethod(protocol, g_ids.peer, kind_code, static_cast<jint>(tag));
}

}  // namespace velkor::host
