#include "host/services.hpp"

#include <atomic>
#include <string>

#include "velkor/compiler.hpp"
#include "velkor/contract/host_services.hpp"
#include "host/control.hpp"
#include "host/java_ids.hpp"
#include "host/main_thread.hpp"
#include "host/model.hpp"
#include "host/status.hpp"

namespace velkor::host {

bool HostStarted() { return JavaReady() && MainThread::Started(); }

std::string NotStartedMessage(bool how_to_start) {
    if (MainThread::Stopped()) return "the host has stopped";
    return how_to_start ? "the host is not started: call velkor.host.Host.start() first" : "the host is not started";
}

void RefuseService(int code, std::string message) {
    throw Velkor::ORVJni::ORVException{status::Refuse(code, std::move(message))};
}

namespace {

VELKOR_NO_INLINE void InjectArmed(const char* service) {
    if (int s = Injected("ORVJni", service)) throw Velkor::ORVJni::ORVException{s};
}

// A call that is no direct one: refused as not started first, then as off
// the main thread.
[[noreturn]] VELKOR_NO_INLINE void RefuseMainThread(const char* service) {
    RequireStarted();
    counters().off_main_operations.fetch_add(1, std::memory_order_relaxed);
    RefuseService(status::kOffMainThread, std::string("ORVJni::") + service + " called off the host main thread");
}

unsigned TagOfStarted(JNIEnv* env, jobject object) {
    if (object == nullptr) [[unlikely]] RefuseService(status::kNullObject, "a host object must not be null");
    // The tag field may only be read on a HostObject, and IsInstanceOf is the
    // cheapest JNI test of that which is sound for any object: a cache keyed by
    // the object's class takes three JNI calls (GetObjectClass, IsSameObject,
    // DeleteLocalRef), and measured dearer than this one.
    if (!env->IsInstanceOf(object, Java().host_object)) [[unlikely]] {
        RefuseService(status::kNotAHostObject, "the object is not a host object");
    }
    return static_cast<unsigned>(env->GetIntField(object, Java().tag));
}

}  // namespace

void Inject(const char* service) {
    if (Armed()) [[unlikely]] InjectArmed(service);
}

void RequireStarted() {
    if (!HostStarted()) [[unlikely]] {
        RefuseService(status::kHostNotStarted, NotStartedMessage());
    }
}

void RequireMainThread(const char* service) {
    if (!(HostStarted() && MainThread::IsCurrent())) [[unlikely]] RefuseMainThread(service);
}

unsigned TagOf(JNIEnv* env, jobject object) {
    RequireStarted();
    return TagOfStarted(env, object);
}

void StartCall() {
    Inject("StartCall");
    RequireMainThread("StartCall");
    status::ClearMessage();
    CountOnMainThread(counters().calls_started);
}

void* OMTaggedObjectOf(JNIEnv* env, jobject object) {
    Inject("GetOMTaggedObjectOfObject");
    RequireMainThread("GetOMTaggedObjectOfObject");
    if (object == nullptr) return nullptr;
    const unsigned tag = TagOfStarted(env, object);
    if (TheModel().Find(tag) == nullptr) [[unlikely]] {
        RefuseService(status::kUnknownHandle, "no host object has tag " + std::to_string(tag));
    }
    // Made from the tag read, not from the object found: one load less on the
    // path that the caller's next operation waits for.
    return HandleOfTag(tag);
}

}  // namespace velkor::host
