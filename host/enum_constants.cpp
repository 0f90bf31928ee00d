#include "host/enum_constants.hpp"

#include <mutex>
#include <string>
#include <vector>

namespace velkor::host {

jobjectArray EnumConstants(JNIEnv* env, const char* class_path) {
    // Keyed by the class the caller resolves, not by its name: a class loader
    // of its own may hold another class of the same name.
    jclass cls = env->FindClass(class_path);
    if (cls == nullptr) {
        env->ExceptionClear();
        return nullptr;
    }
    struct Known {
        jclass cls;
        jobjectArray constants;
    };
    static std::mutex mutex;
    static std::vector<Known> known;
    {
        std::lock_guard lock(mutex);
        for (const Known& k : known) {
            if (env->IsSameObject(k.cls, cls)) {
                env->DeleteLocalRef(cls);
                return k.constants;
            }
        }
    }
    // values() runs outside the lock: the enum's initialiser is Java code,
    // which may come back here.
    const std::string signature = std::string("()[L") + class_path + ";";
    jmethodID values = env->GetStaticMethodID(cls, "values", signature.c_str());
    jobject local = values != nullptr ? env->CallStaticObjectMethod(cls, values) : nullptr;
    if (local == nullptr || env->ExceptionCheck()) {
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        return nullptr;
    }
    std::lock_guard lock(mutex);
    for (const Known& k : known) {
        if (env->IsSameObject(k.cls, cls)) {
            env->DeleteLocalRef(local);
            env->DeleteLocalRef(cls);
            return k.constants;
        }
    }
    known.push_back({static_cast<jclass>(env->NewGlobalRef(cls)), static_cast<jobjectArray>(env->NewGlobalRef(local))});
    env->DeleteLocalRef(local);
    env->DeleteLocalRef(cls);
    return known.back().constants;
}

}  // namespace velkor::host
