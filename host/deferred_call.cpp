#include "host/deferred_call.hpp"

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "host/call_shape.hpp"
#include "host/control.hpp"
#include "host/java_ids.hpp"
#include "host/main_thread.hpp"
#include "host/services.hpp"
#include "host/status.hpp"
#include "velkor/compiler.hpp"

namespace velkor::host {
namespace {

using Velkor::ORVJni;

struct HandOverIds {
    jclass frames;            // velkor.host.MainThreadFrames(Throwable)
    jmethodID frames_init;
    jmethodID fill_in;        // Throwable.fillInStackTrace()
    jmethodID init_cause;
    jmethodID add_suppressed;
    jmethodID get_suppressed;
    jclass null_pointer;      // java.lang.NullPointerException
    jclass thread;            // java.lang.Thread
    jmethodID current_thread;
    jmethodID interrupt;
    jmethodID interrupted;    // static: reads and clears
};
HandOverIds g_ids{};

// Where the main thread puts what it sends back in the caller's Object[].
constexpr jsize kResultAt = 0;
constexpr jsize kExceptionAt = 1;

enum Flag : std::uint8_t {
    kResultHeld = 1,     // an object result at kResultAt
    kExceptionHeld = 2,  // the exception left pending, at kExceptionAt
    kEscaped = 4,
    kNoFrame = 8,
    kInterrupted = 16,   // a Java task left an interrupt for the caller
};

// Travels in the caller's hand-over slot: the request until the main thread
// has taken it, then the reply. References travel in `objects` only: self at
// 0, then each reference argument in order.
struct DeferredCall {
    struct Request {
        ORVJni::DeferredFunction thunk;
        const jvalue* args;  // the caller's, read for its primitive values
        jobjectArray objects;
        std::uint32_t references;
        std::uint8_t arguments;
        bool object_result;
    };
    struct Reply {
        jvalue value;  // a primitive result
        std::uint8_t flags;
    };
    union {
        Request request;
        Reply reply;
    };
};
static_assert(sizeof(DeferredCall) <= MainThread::kRecordRoom && std::is_trivially_copyable_v<DeferredCall>);
static_assert(MainThread::kHandOverObjects > kExceptionAt);

// One for the process (the utility library's); the record has no room for it.
std::atomic<ThunkRunner> g_run_thunk{nullptr};

void RunDeferredCall(void* record, JNIEnv* env) {
    auto& call = *static_cast<DeferredCall*>(record);
    const DeferredCall::Request request = call.request;
    // Counted here, by the one thread that runs them all: a counter written
    // by every caller would be one more line they all contend for.
    counters().deferred_calls.fetch_add(1, std::memory_order_relaxed);
    // The reply is written last, just before the hand-over ends: the caller
    // polls this line, and each write before that would be a miss of its own.
    DeferredCall::Reply reply{};
    // Every local reference made by the call, those taken from the array
    // included, is released with this frame.
    if (env->PushLocalFrame(32) != JNI_OK) {
        env->ExceptionClear();
        reply.flags = kNoFrame;
        call.reply = reply;
        return;
    }
    jobject self = env->GetObjectArrayElement(request.objects, 0);
    jvalue own[kMostArguments];
    const jvalue* args = request.args;
    if (args != nullptr && request.arguments != 0) {
        std::memcpy(own, args, request.arguments * sizeof(jvalue));
        jsize next = 1;
        for (unsigned i = 0; i < request.arguments; ++i) {
            if ((request.references >> i & 1) != 0) own[i].l = env->GetObjectArrayElement(request.objects, next++);
        }
        args = own;
    }
    try {
        reply.value = g_run_thunk.load(std::memory_order_relaxed)(request.thunk, env, self, args);
    } catch (...) {
        reply.flags |= kEscaped;
        reply.value = jvalue{};
    }
    if (env->ExceptionCheck()) {
        jthrowable pending = env->ExceptionOccurred();
        env->ExceptionClear();
        env->SetObjectArrayElement(request.objects, kExceptionAt, pending);
        reply.flags |= kExceptionHeld;
    }
    if (request.object_result) {
        if (reply.value.l != nullptr) {
            env->SetObjectArrayElement(request.objects, kResultAt, reply.value.l);
            reply.flags |= kResultHeld;
        }
        reply.value.l = nullptr;
    }
    if (TakeTaskInterrupt()) reply.flags |= kInterrupted;
    env->PopLocalFrame(nullptr);
    call.reply = reply;
}

// The caller's array for one call, cleared of everything the call put there
// on every way out.
jobject NewHandOverArray(JNIEnv* env) {
    jclass object = env->FindClass("java/lang/Object");
    if (object == nullptr) return nullptr;
    jobject array = env->NewObjectArray(MainThread::kHandOverObjects, object, nullptr);
    env->DeleteLocalRef(object);
    return array;
}

class CallerArray {
public:
    explicit CallerArray(JNIEnv* env) : env_(env) {
        jobjectArray* kept = MainThread::CallerObjects();
        if (kept != nullptr && *kept != nullptr) [[likely]] {
            array_ = *kept;
            return;
        }
        // Made once per slot and kept, uncounted, with it; an exiting thread
        // keeps no slot: an array for this call alone, counted and released.
        jobject local = NewHandOverArray(env);
        if (local == nullptr) return;
        array_ = static_cast<jobjectArray>(kept != nullptr ? env->NewGlobalRef(local) : NewGlobal(env, local));
        env->DeleteLocalRef(local);
        if (kept != nullptr) *kept = array_;
        own_ = kept == nullptr && array_ != nullptr;
    }
    ~CallerArray() {
        for (jsize i = 0; i < used_; ++i) env_->SetObjectArrayElement(array_, i, nullptr);
        if (own_) DeleteGlobal(env_, array_);
    }
    CallerArray(const CallerArray&) = delete;
    CallerArray& operator=(const CallerArray&) = delete;

    jobjectArray array() const { return array_; }
    void Put(jobject object) { env_->SetObjectArrayElement(array_, used_++, object); }
    jobject Take(jsize at) {
        if (at >= used_) used_ = at + 1;
        return env_->GetObjectArrayElement(array_, at);
    }

private:
    JNIEnv* env_;
    jobjectArray array_ = nullptr;
    bool own_ = false;
    jsize used_ = 0;
};

[[noreturn]] void RefuseNotServing() {
    // The stop came after the check: the call never ran.
    RefuseService(status::kHostNotStarted, NotStartedMessage());
}

VELKOR_TLS_INITIAL_EXEC thread_local int t_task_depth = 0;
VELKOR_TLS_INITIAL_EXEC thread_local bool t_task_interrupted = false;

// Reads and clears the calling thread's interrupt; an exception pending is
// kept across the call.
bool ClearInterrupt(JNIEnv* env) {
    if (g_ids.thread == nullptr) return false;
    jthrowable pending = env->ExceptionOccurred();
    if (pending != nullptr) env->ExceptionClear();
    const bool was = env->CallStaticBooleanMethod(g_ids.thread, g_ids.interrupted) == JNI_TRUE;
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (pending != nullptr) {
        env->Throw(pending);
        env->DeleteLocalRef(pending);
    }
    return was;
}

// A refusal (a VelkException for a status, with nothing pending before it) and
// a null argument's NullPointerException say all there is to say about the
// caller's mistake; the main thread's frames under them would be a stray cause
// to read past. A fault, the JVM's own exceptions and what a call-back left are
// where those frames tell what failed.
bool KeepsMainThreadFrames(JNIEnv* env, jthrowable raised) {
    if (g_ids.null_pointer != nullptr && env->IsInstanceOf(raised, g_ids.null_pointer)) return false;
    if (!JavaReady() || !env->IsInstanceOf(raised, Java().velk_exception)) return true;
    auto suppressed = static_cast<jobjectArray>(env->CallObjectMethod(raised, g_ids.get_suppressed));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return true;
    }
    const bool alone = suppressed == nullptr || env->GetArrayLength(suppressed) == 0;
    env->DeleteLocalRef(suppressed);
    return !alone;
}

}  // namespace

bool InitHandOver(JNIEnv* env) {
    if (g_ids.thread != nullptr) return true;
    HandOverIds ids{};
    ids.frames = Permanent(env, "velkor/host/MainThreadFrames");
    jclass throwable = env->FindClass("java/lang/Throwable");
    ids.thread = Permanent(env, "java/lang/Thread");
    ids.null_pointer = Permanent(env, "java/lang/NullPointerException");
    if (ids.frames == nullptr || throwable == nullptr || ids.thread == nullptr || ids.null_pointer == nullptr) {
        return false;
    }
    ids.frames_init = env->GetMethodID(ids.frames, "<init>", "(Ljava/lang/Throwable;)V");
    ids.fill_in = env->GetMethodID(throwable, "fillInStackTrace", "()Ljava/lang/Throwable;");
    ids.init_cause = env->GetMethodID(throwable, "initCause", "(Ljava/lang/Throwable;)Ljava/lang/Throwable;");
    ids.add_suppressed = env->GetMethodID(throwable, "addSuppressed", "(Ljava/lang/Throwable;)V");
    ids.get_suppressed = env->GetMethodID(throwable, "getSuppressed", "()[Ljava/lang/Throwable;");
    ids.current_thread = env->GetStaticMethodID(ids.thread, "currentThread", "()Ljava/lang/Thread;");
    ids.interrupt = env->GetMethodID(ids.thread, "interrupt", "()V");
    ids.interrupted = env->GetStaticMethodID(ids.thread, "interrupted", "()Z");
    env->DeleteLocalRef(throwable);
    if (!ids.frames_init || !ids.fill_in || !ids.init_cause || !ids.add_suppressed || !ids.get_suppressed ||
        !ids.current_thread || !ids.interrupt ||
        !ids.interrupted) {
        return false;
    }
    g_ids = ids;
    return true;
}

ORVJni::JavaResult RunDeferred(JNIEnv* env, ORVJni::DeferredFunction thunk, jobject self, const jvalue* args,
                               const void* caller, ThunkRunner run) {
    RequireStarted();
    // Published before the hand-over, whose release and acquire order it.
    if (g_run_thunk.load(std::memory_order_relaxed) != run) g_run_thunk.store(run, std::memory_order_relaxed);
    // The thunk's jvalues do not say which of them are references to carry
    // across, nor whether .l of the result is one: the method's descriptor
    // does. A call whose shape cannot be established is refused before it
    // runs, rather than guessed.
    std::string why;
    const char* method = nullptr;
    const CallShape shape = ShapeOfDeferredCall(env, reinterpret_cast<const void*>(thunk), caller, self, why, method);
    if (shape.result == ResultKind::kUnknown) {
        RefuseService(status::kJavaFailure, "the result kind of the deferred call is not known: " + why);
    }
    if (static_cast<unsigned>(std::popcount(shape.references)) + 1 >
        static_cast<unsigned>(MainThread::kHandOverObjects)) {
        RefuseService(status::kJavaFailure, "the deferred call hands over more references than a hand-over holds");
    }
    bool ran = false;
    DeferredCall call;
    jobject result = nullptr;
    jthrowable raised = nullptr;
    {
        CallerArray objects(env);
        if (objects.array() == nullptr) {
            env->ExceptionClear();
            RefuseService(status::kJavaFailure, "no array for the references of the deferred call");
        }
        objects.Put(self);
        if (args != nullptr) {
            for (unsigned i = 0; i < shape.arguments; ++i) {
                if ((shape.references >> i & 1) != 0) objects.Put(args[i].l);
            }
        }
        call.request = DeferredCall::Request{thunk,
                                             args,
                                             objects.array(),
                                             shape.references,
                                             static_cast<std::uint8_t>(shape.arguments),
                                             shape.result == ResultKind::kObject};
        ran = MainThread::RunWithRecord(&RunDeferredCall, &call, sizeof call, method);
        if (ran && (call.reply.flags & kResultHeld) != 0) result = objects.Take(kResultAt);
        if (ran && (call.reply.flags & kExceptionHeld) != 0) {
            raised = static_cast<jthrowable>(objects.Take(kExceptionAt));
        }
    }
    if (!ran) RefuseNotServing();
    if ((call.reply.flags & kInterrupted) != 0) InterruptCaller(env);
    if (raised != nullptr) ThrowOnCaller(env, raised);
    if ((call.reply.flags & kNoFrame) != 0) {
        RefuseService(status::kJavaFailure, "no local frame for the call on the host main thread");
    }
    if ((call.reply.flags & kEscaped) != 0) {
        RefuseService(status::kEscapedException, "an exception escaped the call on the host main thread");
    }
    ORVJni::JavaResult out{call.reply.value};
    if (shape.result == ResultKind::kObject) out.value.l = result;
    return out;
}

void ThrowOnCaller(JNIEnv* env, jthrowable raised) {
    jobject frames = g_ids.frames != nullptr && KeepsMainThreadFrames(env, raised)
                         ? env->NewObject(g_ids.frames, g_ids.frames_init, raised)
                         : nullptr;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        frames = nullptr;
    }
    if (g_ids.fill_in != nullptr) {
        // Called from here, no Java frame of the host's lies above the
        // caller's: the trace starts at the native method that was called.
        env->DeleteLocalRef(env->CallObjectMethod(raised, g_ids.fill_in));
        if (env->ExceptionCheck()) env->ExceptionClear();
    }
    if (frames != nullptr) {
        // The cause, which the host's own exceptions never have: their
        // suppressed exceptions already say something (an exception pending
        // before, a call-back's), and code that reads them sees them as they
        // were. An exception whose cause is taken keeps the frames as a
        // suppressed one instead.
        env->DeleteLocalRef(env->CallObjectMethod(raised, g_ids.init_cause, frames));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            env->CallVoidMethod(raised, g_ids.add_suppressed, frames);
            if (env->ExceptionCheck()) env->ExceptionClear();
        }
        env->DeleteLocalRef(frames);
    }
    env->Throw(raised);
}

JavaTask::JavaTask(JNIEnv* env) : env_(env), outermost_(t_task_depth++ == 0) {
    if (!outermost_ || !ClearInterrupt(env)) return;
    static constexpr char kLine[] =
        "velkor host: the host main thread was interrupted between tasks; the interrupt was cleared so that it "
        "cannot end the next task (interrupt the thread that waits for a call instead)\n";
    std::fwrite(kLine, 1, sizeof kLine - 1, stderr);
}

JavaTask::~JavaTask() {
    --t_task_depth;
    if (outermost_ && ClearInterrupt(env_)) t_task_interrupted = true;
}

bool TakeTaskInterrupt() {
    const bool was = t_task_interrupted;
    t_task_interrupted = false;
    return was;
}

void InterruptCaller(JNIEnv* env) {
    if (g_ids.thread == nullptr) return;
    jobject current = env->CallStaticObjectMethod(g_ids.thread, g_ids.current_thread);
    if (current != nullptr && !env->ExceptionCheck()) env->CallVoidMethod(current, g_ids.interrupt);
    if (env->ExceptionCheck()) env->ExceptionClear();
    env->DeleteLocalRef(current);
}

}  // namespace velkor::host
