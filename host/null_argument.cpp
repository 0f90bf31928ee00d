/*
 * Works out which parameter of a native method was null, so that the message can name it as the
 * Java caller knows it. NullArgumentMessage gets the method from the call stack, or failing that
 * from the thunk kept for the thread, and ParameterOfKind then finds the parameter by Java
 * reflection. Each failed step falls back to a less specific text, and exceptions raised by the
 * lookup's own JNI calls are cleared on the way.
 */
#include "host/null_argument.hpp"

#include "host/call_shape.hpp"
#include "host/text.hpp"
namespace velkor::host {

// Consulted only when the stack yields no method name; it belongs to the thread, so concurrent
// calls do not mix up their thunks.
VELKOR_TLS_INITIAL_EXEC thread_local const void* t_deferred_thunk = nullptr;

namespace {

// Reports whether an exception was pending and clears it, since most JNI functions may not be
// called while one is. The lookup then just ends with an empty name.
bool ExceptionCleared(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// The first parameter of the public method of that name whose type is of the
// kind: each native method has at most one parameter of each kind. Read from
// the class file, which the jar keeps parameter names in (-parameters).
std::string ParameterOfKind(JNIEnv* env, const std::string& class_name, const std::string& method,
                            std::string_view kind) {
    // Every JNI call that may throw is checked before the next, as -Xcheck:jni asks.
    jclass classes[7] = {};
    const char* names[7] = {class_name.c_str(), "java/lang/Class", "java/lang/reflect/Method",
                            "java/lang/reflect/Parameter", "java/lang/String", "velkor/Point2d", "velkor/Vector3d"};
    for (int i = 0; i < 7; ++i) {
        classes[i] = env->FindClass(names[i]);
        if (ExceptionCleared(env) || classes[i] == nullptr) return {};
    }
    // Bound by position, as are the method ids below, so a new entry must keep the arrays and
    // these names in the same order.
    const auto [cls, class_class, method_class, parameter_class, string_class, point, vector] = classes;
    jmethodID ids[7] = {};
    const struct {
        jclass owner;
        const char* name;
        const char* signature;
    } wanted[7] = {{class_class, "getMethods", "()[Ljava/lang/reflect/Method;"},
                   {class_class, "isEnum", "()Z"},
                   {class_class, "isPrimitive", "()Z"},
                   {method_class, "getName", "()Ljava/lang/String;"},
                   {method_class, "getParameters", "()[Ljava/lang/reflect/Parameter;"},
                   {parameter_class, "getName", "()Ljava/lang/String;"},
                   {parameter_class, "getType", "()Ljava/lang/Class;"}};
    for (int i = 0; i < 7; ++i) {
        ids[i] = env->GetMethodID(wanted[i].owner, wanted[i].name, wanted[i].signature);
        if (ExceptionCleared(env) || ids[i] == nullptr) return {};
    }
    const auto [get_methods, is_enum, is_primitive, method_name, get_parameters, parameter_name, parameter_type] = ids;
    auto methods = static_cast<jobjectArray>(env->CallObjectMethod(cls, get_methods));
    if (ExceptionCleared(env) || methods == nullptr) return {};
    for (jsize i = 0, n = env->GetArrayLength(methods); i < n; ++i) {
        jobject m = env->GetObjectArrayElement(methods, i);
        if (ExceptionCleared(env)) return {};
        auto name = static_cast<jstring>(env->CallObjectMethod(m, method_name));
        if (ExceptionCleared(env)) return {};
        const bool found = Utf8Of(env, name) == method;
        // Freed inside the loop because a class may have more methods than the 32 references the
        // caller's frame provides for.
        env->DeleteLocalRef(name);
        if (!found) {
            env->DeleteLocalRef(m);
            continue;
        }
        auto parameters = static_cast<jobjectArray>(env->CallObjectMethod(m, get_parameters));
        if (ExceptionCleared(env) || parameters == nullptr) return {};
        for (jsize j = 0, k = env->GetArrayLength(parameters); j < k; ++j) {
            jobject p = env->GetObjectArrayElement(parameters, j);
            if (ExceptionCleared(env)) return {};
            auto type = static_cast<jclass>(env->CallObjectMethod(p, parameter_type));
            if (ExceptionCleared(env) || type == nullptr) return {};
            const bool text = env->IsSameObject(type, string_class);
            const bool record = env->IsSameObject(type, point) || env->IsSameObject(type, vector);
            const bool enumeration = env->CallBooleanMethod(type, is_enum);
            if (ExceptionCleared(env)) return {};
            const bool primitive = env->CallBooleanMethod(type, is_primitive);
            if (ExceptionCleared(env)) return {};
            // What is left after the other three kinds and the primitives counts as an object: in
            // a method taking a String, a double and some interface, kNullObject skips the first
            // two and picks the third.
            const bool object = !text && !record && !enumeration && !primitive;
            if ((kind == kNullText && text) || (kind == kNullRecord && record) || (kind == kNullEnum && enumeration) ||
                (kind == kNullObject && object)) {
                auto parameter = static_cast<jstring>(env->CallObjectMethod(p, parameter_name));
                return ExceptionCleared(env) ? std::string() : Utf8Of(env, parameter);
            }
            env->DeleteLocalRef(type);
            env->DeleteLocalRef(p);
        }
        // The search ends with the first method of the name, so an overload further on is not
        // looked at.
        return {};
    }
    return {};
}

}  // namespace

std::string NullArgumentMessage(JNIEnv* env, const void* caller, std::string_view kind) {
    NativeMethod native = NativeMethodOnStack(caller);
    if (native.method.empty()) native = NativeMethodOfThunk(t_deferred_thunk);
    const auto& [interface_name, method] = native;
    if (method.empty()) return "an argument must not be null";
    std::string parameter;
    // Its own frame: every local reference the lookup makes goes with it, and
    // an exception already pending (none is, on these paths) would stop it.
    if (env->PushLocalFrame(32) == JNI_OK) {
        parameter = ParameterOfKind(env, native.ClassName(), method, kind);
        env->PopLocalFrame(nullptr);
    } else {
        // A failed push leaves an OutOfMemoryError pending; clearing it lets the message go out
        // with the fallback wording.
        env->ExceptionClear();
    }
    // An empty result, from a failed push or a failed lookup, still leaves interface, method and
    // kind to report.
    if (parameter.empty()) parameter = "the " + std::string(kind) + " argument";
    return interface_name + "." + method + ": " + parameter + " must not be null";
}

}  // namespace velkor::host
