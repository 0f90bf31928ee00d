/*
 * Calls host operations directly through an interface's function table, without the library's
 * templates. On the main thread a forwarder announces the call with StartCall, converts its
 * arguments, takes the interface from a cache and turns a nonzero status into a Java exception.
 * Elsewhere Forward_h has itself run again through ThunkH, while the other plain forwarders return
 * at once. A guarded variant wraps Forward_h to show what fault handling adds.
 */
#include "bench/native/forwarders.hpp"

#include <setjmp.h>

#include "velkor/contract/beams.hpp"
#include "velkor/contract/host_services.hpp"
#include "velkor/contract/sections.hpp"

using Velkor::ORVJni;
using velkor::contract::BeamSectionBar;
using velkor::contract::IdealizedBeam;
using velkor::contract::IdealizedBeamManager;

namespace {

// A cached pointer read and a null test: what any caching lookup costs at least.
template <int>
void* Interface(const char* name) {
    // Each template number has its own cache, and the name counts only until that cache is filled.
    // Reusing a number for another interface would return the first one's pointer.
    static void* cached = nullptr;
    if (cached == nullptr) cached = ORV::ClassInitializer::GetJournalledInterface(name);
    return cached;
}

// The operation in slot S, of the type its contract declares.
template <auto S>
auto Slot(void* interface) {
    using Function = typename decltype(S)::Function*;
    // The interface's first word points to its function table; S.index selects the entry.
    return reinterpret_cast<Function>((*static_cast<void* const* const*>(interface))[S.index]);
}

// Calls Forward_h again, which takes the direct path once isInMainThread is true. The result must
// go in v.d, the member Forward_h reads back.
jvalue ThunkH(JNIEnv* env, jobject self, const jvalue*) {
    jvalue v;
    v.d = Forward_h(env, self);
    return v;
}

// The least a guard can be and still meet the rules: a jump target that
// does not save the mask, a per-thread stack of guards the signal handler
// can read without allocating, and a catch for thrown exceptions that
// offers them to the filter.
struct MinimalGuard {
    sigjmp_buf jump;
    // The guard that was on top at entry, null for the outermost; every exit puts it back.
    MinimalGuard* outer;
};
thread_local MinimalGuard* t_top __attribute__((tls_model("initial-exec"))) = nullptr;

__attribute__((noinline)) bool MinimalGuarded(JNIEnv* env, void (*call)(void*), void* context) {
    MinimalGuard guard;
    guard.outer = t_top;
    t_top = &guard;
    // sigsetjmp returns 0 when it arms the target and nonzero when a jump lands here, so this
    // branch runs only after a jump.
    if (sigsetjmp(guard.jump, 0) != 0) {
        t_top = t_top->outer;
        ORVJni::HandleUnknownNativeException(env);
        return false;
    }
    try {
        call(context);
    } catch (...) {
        // Popped before the filter is asked, because a rethrow leaves this frame and t_top would
        // otherwise point into dead stack.
        t_top = guard.outer;
        if (ORV_wnt_jni_exception(0, nullptr) == 0) throw;
        ORVJni::HandleUnknownNativeException(env);
        return false;
    }
    t_top = guard.outer;
    return true;
}

}  // namespace

extern "C" {

jdouble Forward_h(JNIEnv* env, jobject self) {
    if (!ORVJni::isInMainThread()) return ORVJni::RunAsDeferred(env, ThunkH, self, nullptr).value.d;
    ORVJni::StartCall();
    void* interface = Interface<0>(BeamSectionBar::kInterface.name);
    auto read = Slot<BeamSectionBar::kH>(interface);
    double value;
    // The host fills value only on success, so it is not read after a nonzero status.
    if (const int status = read(interface, ORVJni::GetOMTaggedObjectOfObject(env, self), &value)) {
        ORVJni::ThrowVelkException(env, status);
        return 0.0;
    }
    return value;
}

jobject Forward_addBeamSectionRod(JNIEnv* env, jobject self, jstring name, jdouble a1) {
    if (!ORVJni::isInMainThread()) return nullptr;
    ORVJni::StartCall();
    // From here the text is owned by this function, and both exits below must free it.
    TEXT_s* text = ORVJni::ToText(env, name);
    void* interface = Interface<1>(IdealizedBeamManager::kInterface.name);
    auto add = Slot<IdealizedBeamManager::kAddBeamSectionRod>(interface);
    void* section;
    if (const int status = add(interface, ORVJni::GetTagOfObject(env, self), text, a1, &section)) {
        ORVJni::ThrowVelkException(env, status);
        ORVJni::FreeText(text);
        return nullptr;
    }
    jobject protocol = ORVJni::GetRemotingProtocol(env, self);
    jobject object = ORVJni::GetObjectOfOMTaggedObject(env, protocol, section);
    // Read before FreeText, so the answer concerns the lookups above.
    const bool pending = env->ExceptionCheck();
    ORVJni::FreeText(text);
    return pending ? nullptr : object;
}

jobject Forward_offsetStart(JNIEnv* env, jobject self) {
    if (!ORVJni::isInMainThread()) return nullptr;
    ORVJni::StartCall();
    void* interface = Interface<2>(IdealizedBeam::kInterface.name);
    auto read = Slot<IdealizedBeam::kOffsetStart>(interface);
    double xy[2];
    if (const int status = read(interface, ORVJni::GetOMTaggedObjectOfObject(env, self), xy)) {
        ORVJni::ThrowVelkException(env, status);
        return nullptr;
    }
    jclass type = env->FindClass("velkor/Point2d");
    if (type == nullptr) return nullptr;
    jmethodID constructor = env->GetMethodID(type, "<init>", "()V");
    if (constructor == nullptr) return nullptr;
    jobject point = env->NewObject(type, constructor);
    if (point == nullptr) return nullptr;
    ORVJni::SetDoubleStructElem(env, point, "x", xy[0]);
    // JNI allows few calls while an exception is pending, so each step is checked before the next.
    if (env->ExceptionCheck()) return nullptr;
    ORVJni::SetDoubleStructElem(env, point, "y", xy[1]);
    if (env->ExceptionCheck()) return nullptr;
    return point;
}

void Forward_setOrientationByVector(JNIEnv* env, jobject self, jobject orientvect, jobject orientaxis, jboolean flipy,
                                    jboolean flipz) {
    if (!ORVJni::isInMainThread()) return;
    ORVJni::StartCall();
    double vector[3];
    vector[0] = ORVJni::GetDoubleStructElem(env, orientvect, "x");
    if (env->ExceptionCheck()) return;
    vector[1] = ORVJni::GetDoubleStructElem(env, orientvect, "y");
    if (env->ExceptionCheck()) return;
    vector[2] = ORVJni::GetDoubleStructElem(env, orientvect, "z");
    if (env->ExceptionCheck()) return;
    const int axis = ORVJni::GetEnumValue(env, orientaxis);
    void* interface = Interface<3>(IdealizedBeam::kInterface.name);
    auto write = Slot<IdealizedBeam::kSetOrientationByVector>(interface);
    // Comparing with 0 turns any nonzero jboolean into true: flips of 1 and 0 arrive as true and
    // false.
    const int status = write(interface, ORVJni::GetOMTaggedObjectOfObject(env, self), vector, axis, flipy != 0,
                             flipz != 0);
    if (status != 0) ORVJni::ThrowVelkException(env, status);
}

jdouble Forward_h_MinimalGuard(JNIEnv* env, jobject self) {
    struct Call {
        JNIEnv* env;
        jobject self;
        jdouble result;
    } call{env, self, 0.0};
    // The lambda captures nothing, so it converts to a plain function pointer, and arguments and
    // result travel through call.
    if (!MinimalGuarded(env, [](void* c) {
            auto& k = *static_cast<Call*>(c);
            k.result = Forward_h(k.env, k.self);
        }, &call))
        return 0.0;
    return call.result;
}

}  // extern "C"
