// The Java bridge utility library, reduced to the cheapest answer per call.
#include <atomic>
#include <thread>

#include "null_host.hpp"
#include "velkor/contract/host_services.hpp"

// Defined here so that g_text can exist as an object; ToText hands out its address for every
// string, and FreeText has nothing to release.
struct TEXT_s {
    char unused;
};

namespace {

// One flag per thread, false until the thread is marked, so a new thread takes the deferred path
// by default.
thread_local bool t_is_main __attribute__((tls_model("initial-exec"))) = false;
int g_deferral = kDeferInline;
long g_raised = 0;
TEXT_s g_text{};
_jobject g_string_object;
_jobject g_new_object;
_jclass g_class;
char g_method_id;

// One pending deferred call at a time: the library's callers block in it.
struct Slot {
    // The caller moves 0 to 1 and later 2 to 0; the server moves 1 to 2. The other fields are
    // plain, and the release store paired with the acquire load on state is what hands them across
    // threads.
    std::atomic<int> state{0};  // 0 idle, 1 posted, 2 done, 3 stop
    JNIEnv* env;
    Velkor::ORVJni::DeferredFunction thunk;
    jobject self;
    const jvalue* arguments;
    jvalue result;
};
Slot g_slot;
std::thread* g_server = nullptr;
// Static storage keeps the std::thread object itself off the heap; placement new fills it, so
// StopServer has to run the destructor by hand.
alignas(std::thread) unsigned char g_server_storage[sizeof(std::thread)];

inline void Pause() { __builtin_ia32_pause(); }

void Serve() {
    // The thunk tests isInMainThread again. Without this mark it would defer once more, and the
    // server would wait for an answer only it can give.
    t_is_main = true;
    for (;;) {
        int state;
        while ((state = g_slot.state.load(std::memory_order_acquire)) != 1) {
            if (state == 3) return;
            Pause();
        }
        g_slot.result = g_slot.thunk(g_slot.env, g_slot.self, g_slot.arguments);
        g_slot.state.store(2, std::memory_order_release);
    }
}

jboolean JNICALL ExceptionCheck(JNIEnv*) { return JNI_FALSE; }
jclass JNICALL FindClass(JNIEnv*, const char*) { return &g_class; }
jmethodID JNICALL GetMethodID(JNIEnv*, jclass, const char*, const char*) {
    return reinterpret_cast<jmethodID>(&g_method_id);
}
jobject JNICALL NewObjectV(JNIEnv*, jclass, jmethodID, va_list) { return &g_new_object; }

JNINativeInterface_ MakeTable() {
    // Value-initialization leaves the entries not set below null, so a further JNI function needs
    // its own entry here before library code may call it.
    JNINativeInterface_ table{};
    table.ExceptionCheck = ExceptionCheck;
    table.FindClass = FindClass;
    table.GetMethodID = GetMethodID;
    table.NewObjectV = NewObjectV;
    return table;
}
const JNINativeInterface_ g_table = MakeTable();
JNIEnv g_env{&g_table};

}  // namespace

void NullHost_SetMainThread(bool is_main) { t_is_main = is_main; }
void NullHost_SetDeferral(int deferral) { g_deferral = deferral; }
JNIEnv* NullHost_Env() { return &g_env; }
long NullHost_Raised() { return g_raised; }

void NullHost_StartServer() {
    // Clears a 3 left by an earlier stop, which would make the new server return at once.
    g_slot.state.store(0);
    g_server = new (g_server_storage) std::thread(Serve);
}

void NullHost_StopServer() {
    // Stop only when no deferred call is in flight: a 3 written over a 2 would leave the caller
    // spinning for an answer already erased.
    g_slot.state.store(3, std::memory_order_release);
    g_server->join();
    // The join must come first, since destroying a joinable std::thread terminates the process.
    g_server->~thread();
    g_server = nullptr;
}

namespace Velkor {

bool ORVJni::isInMainThread() { return t_is_main; }
void ORVJni::StartCall() {}

ORVJni::JavaResult ORVJni::RunAsDeferred(JNIEnv* env, DeferredFunction thunk, jobject self, const jvalue* arguments) {
    // Any value other than kDeferInline takes the slot path below, which needs a running server to
    // finish.
    if (g_deferral == kDeferInline) {
        // Marks this thread as main only while the thunk runs, so the re-entry does the work
        // directly and the next call defers again.
        t_is_main = true;
        const jvalue result = thunk(env, self, arguments);
        t_is_main = false;
        return {result};
    }
    g_slot.env = env;
    g_slot.thunk = thunk;
    g_slot.self = self;
    g_slot.arguments = arguments;
    g_slot.state.store(1, std::memory_order_release);
    while (g_slot.state.load(std::memory_order_acquire) != 2) Pause();
    // Relaxed is enough, because returning to idle publishes no data and the server writes result
    // only after the next 1.
    g_slot.state.store(0, std::memory_order_relaxed);
    return {g_slot.result};
}

void ORVJni::ThrowVelkException(JNIEnv*, int) { ++g_raised; }
void ORVJni::HandleUnknownNativeException(JNIEnv*) { ++g_raised; }
void* ORVJni::GetOMTaggedObjectOfObject(JNIEnv*, jobject object) { return object; }
// The cast to unsigned int keeps the low 32 bits of the address: 0x7f0012345678 gives 0x12345678.
unsigned int ORVJni::GetTagOfObject(JNIEnv*, jobject object) {
    return static_cast<unsigned int>(reinterpret_cast<uintptr_t>(object));
}
jobject ORVJni::GetRemotingProtocol(JNIEnv*, jobject self) { return self; }
// The tag is ignored; with GetRemotingProtocol returning self, the lookup ends at the object the
// call started from.
jobject ORVJni::GetObjectOfTag(JNIEnv*, jobject protocol, int) { return protocol; }
jobject ORVJni::GetObjectOfOMTaggedObject(JNIEnv*, jobject, const void* handle) {
    return static_cast<jobject>(const_cast<void*>(handle));
}
TEXT_s* ORVJni::ToText(JNIEnv*, jstring) { return &g_text; }
jstring ORVJni::ToString(JNIEnv*, const TEXT_s*) { return static_cast<jstring>(&g_string_object); }
void ORVJni::FreeText(TEXT_s*) {}
jobject ORVJni::ToEnum(JNIEnv*, const char*, int) { return &g_string_object; }
int ORVJni::GetEnumValue(JNIEnv*, jobject) { return 1; }
double ORVJni::GetDoubleStructElem(JNIEnv*, jobject, const char*) { return 1.0; }
void ORVJni::SetDoubleStructElem(JNIEnv*, jobject, const char*, double) {}
// Never calls the step function; false makes FindNext return null, so a walk ends at its first
// step.
bool ORVJni::CycleOverIterator(JNIEnv*, jobject, jobject, IteratorFunction) { return false; }

}  // namespace Velkor
