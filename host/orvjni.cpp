// The Java bridge utility library: Velkor::ORVJni on top of the host model.
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>

// The address the function it is written in returns to: a macro, since a
// function of its own would give its own.
#if defined(_MSC_VER)
#include <intrin.h>
// Expands in the service that uses it, so it yields an address in that service's own caller, which
// NullArgumentMessage takes as the place to start from.
#define VELKOR_RETURN_ADDRESS() _ReturnAddress()
#else
#define VELKOR_RETURN_ADDRESS() __builtin_return_address(0)
#endif

#include "velkor/contract/host_services.hpp"
#include "host/control.hpp"
#include "host/deferred_call.hpp"
#include "host/enum_constants.hpp"
#include "host/fault_memory.hpp"
#include "host/fault_site.hpp"
#include "host/java_exceptions.hpp"
#include "host/java_ids.hpp"
#include "host/main_thread.hpp"
#include "host/model.hpp"
#include "host/null_argument.hpp"
#include "host/services.hpp"
#include "host/status.hpp"
#include "host/text.hpp"

namespace Velkor {

using velkor::host::counters;
using velkor::host::RefuseService;
using velkor::host::Inject;
using velkor::host::Java;
using velkor::host::MainThread;
using velkor::host::RequireMainThread;
using velkor::host::RequireStarted;
using velkor::host::TagOf;
using velkor::host::TheModel;
namespace status = velkor::host::status;

namespace {

// The thunk runs here, on the main thread, so that the null-argument message
// can tell the method by it.
jvalue RunThunk(ORVJni::DeferredFunction thunk, JNIEnv* env, jobject self, const jvalue* args) {
    // Set before the thunk is entered, since the message of a null argument may be asked for at
    // any point while it runs.
    velkor::host::t_deferred_thunk = reinterpret_cast<const void*>(thunk);
    // A destructor clears the pointer, so a thunk that leaves by a C++ exception does not leave a
    // stale method behind for later work on this thread. It goes back to null, not to an earlier
    // value: on the main thread RunAsDeferred calls its thunk directly and does not come through
    // here.
    struct Reset {
        ~Reset() { velkor::host::t_deferred_thunk = nullptr; }
    } reset;
    return thunk(env, self, args);
}

// One collection step carried to the main thread and back, on the stack of CycleOverIterator. The
// caller fills step and position, RunStep the rest. The object comes back as kind code and tag,
// not as a pointer, so the calling thread never touches the model. Status 0 with neither found nor
// escaped set means the end of the collection.
struct StepCall {
    ORVJni::IteratorFunction step = nullptr;
    unsigned position = 0;
    unsigned next = 0;
    int status = 0;
    std::string message;
    bool found = false;
    int kind_code = 0;
    unsigned tag = 0;
    bool escaped = false;
};

// Runs on the main thread as a task of MainThread::Run and reports through the StepCall alone: it
// raises no Java exception and lets no C++ exception out, leaving both to CycleOverIterator on the
// calling thread.
void RunStep(void* context, JNIEnv*) {
    auto& call = *static_cast<StepCall*>(context);
    try {
        void* item = nullptr;
        call.status = call.step(call.position, &call.next, &item);
        if (call.status != 0) {
            // Refusal messages are kept per thread, so the text has to be taken here; the calling
            // thread would find only the fixed sentence for the code.
            call.message = status::TakeMessage(call.status);
            return;
        }
        if (item == nullptr) return;
        // The item is looked up as a handle and not dereferenced, so a pointer the model does not
        // know becomes a status.
        const velkor::host::Object* object = TheModel().Find(item);
        if (object == nullptr) {
            call.status = status::kUnknownHandle;
            call.message = "the collection step gave no host object";
            return;
        }
        call.found = true;
        call.kind_code = object->KindCode();
        call.tag = object->tag;
    } catch (...) {
        velkor::host::ForgetRunningOperation();  // the step's, which a throw ended
        call.escaped = true;
    }
}

}  // namespace

bool ORVJni::isInMainThread() { return MainThread::IsCurrent(); }

// The per-call services live in the host library, which holds what they read.
void ORVJni::StartCall() { velkor::host::StartCall(); }

// On the main thread the thunk runs at once in the caller's frame. From another thread RunDeferred
// gets the thunk together with RunThunk, which marks it while it runs; the return address is read
// here because any deeper function would see a different one.
ORVJni::JavaResult ORVJni::RunAsDeferred(JNIEnv* env, DeferredFunction thunk, jobject self, const jvalue* args) {
    Inject("RunAsDeferred");
    if (MainThread::IsCurrent()) return JavaResult{thunk(env, self, args)};
    return velkor::host::RunDeferred(env, thunk, self, args, VELKOR_RETURN_ADDRESS(), &RunThunk);
}

// Turns a status into a pending Java exception, using up the recorded message. Code 1210 with the
// message "text" becomes a NullPointerException. With nothing recorded, TakeMessage gives "host
// status 1210", which is no argument kind, so that goes to ThrowVelk like other codes.
void ORVJni::ThrowVelkException(JNIEnv* env, int code) {
    velkor::host::ForgetRunningOperation();  // one that threw the bridge's exception
    std::string message = status::TakeMessage(code);
    // Only a null the host layer met itself: a status 1210 from anywhere else
    // is a status like any other.
    if (code == status::kNullArgument && velkor::host::IsNullArgumentKind(message)) [[unlikely]] {
        velkor::host::ThrowJava(env, "java/lang/NullPointerException",
                                velkor::host::NullArgumentMessage(env, VELKOR_RETURN_ADDRESS(), message));
        return;
    }
    velkor::host::ThrowVelk(env, code, message);
}

void ORVJni::HandleUnknownNativeException(JNIEnv* env) {
    velkor::host::ReportFault(env, velkor::host::LastFault());
    velkor::host::ForgetRunningOperation();
}

void* ORVJni::GetOMTaggedObjectOfObject(JNIEnv* env, jobject object) {
    return velkor::host::OMTaggedObjectOf(env, object);
}

unsigned int ORVJni::GetTagOfObject(JNIEnv* env, jobject object) {
    Inject("GetTagOfObject");
    return TagOf(env, object);
}

jobject ORVJni::GetRemotingProtocol(JNIEnv* env, jobject self) {
    Inject("GetRemotingProtocol");
    // Called for its checks alone, the tag is dropped: it throws unless self is a non-null host
    // object, and JNI allows the protocol field to be read only on an object that has it.
    TagOf(env, self);
    return env->GetObjectField(self, Java().protocol);
}

jobject ORVJni::GetObjectOfTag(JNIEnv* env, jobject protocol, int tag) {
    Inject("GetObjectOfTag");
    RequireMainThread("GetObjectOfTag");
    // Tag 0 stands for no object and gives a Java null without an exception.
    if (tag == 0) return nullptr;
    const velkor::host::Object* object = TheModel().Find(static_cast<unsigned>(tag));
    if (object == nullptr) {
        // This leaves a Java exception pending and returns null, whereas Inject and
        // RequireMainThread above throw a C++ ORVException; a caller has to be ready for both. The
        // tag is printed unsigned, so -1 reads 4294967295.
        velkor::host::ThrowVelk(env, status::kUnknownHandle,
                                "no host object has tag " + std::to_string(static_cast<unsigned>(tag)));
        return nullptr;
    }
    return velkor::host::PeerOf(env, protocol, *object);
}

jobject ORVJni::GetObjectOfOMTaggedObject(JNIEnv* env, jobject protocol, const void* om) {
    Inject("GetObjectOfOMTaggedObject");
    RequireMainThread("GetObjectOfOMTaggedObject");
    if (om == nullptr) return nullptr;
    const velkor::host::Object* object = TheModel().Find(om);
    if (object == nullptr) {
        velkor::host::ThrowVelk(env, status::kUnknownHandle, "no host object at " + TheModel().Describe(om));
        return nullptr;
    }
    return velkor::host::PeerOf(env, protocol, *object);
}

// The text returned belongs to the caller, who gives it back through FreeText. Failures leave as
// ORVException; a null string carries the kind "text", from which ThrowVelkException later names
// the parameter.
TEXT_s* ORVJni::ToText(JNIEnv* env, jstring string) {
    Inject("ToText");
    if (string == nullptr) RefuseService(status::kNullArgument, std::string(velkor::host::kNullText));
    std::u16string units;
    if (!velkor::host::ReadJavaString(env, string, units)) {
        RefuseService(status::kJavaFailure, "the string could not be read");
    }
    return velkor::host::NewText(std::move(units));
}

jstring ORVJni::ToString(JNIEnv* env, const TEXT_s* text) {
    Inject("ToString");
    // A missing text and one flagged null both become a Java null, while an empty text becomes an
    // empty string.
    if (text == nullptr || text->null) return nullptr;
    // The length counts UTF-16 units, so embedded zeros are kept and a character outside the basic
    // plane counts as two.
    return env->NewString(reinterpret_cast<const jchar*>(text->units.data()), static_cast<jsize>(text->units.size()));
}

void ORVJni::FreeText(TEXT_s* text) { velkor::host::DeleteText(text); }

jobject ORVJni::ToEnum(JNIEnv* env, const char* class_path, int value) {
    Inject("ToEnum");
    jobjectArray constants = velkor::host::EnumConstants(env, class_path);
    if (constants == nullptr) RefuseService(status::kNotAnEnum, std::string("no enum class ") + class_path);
    const jsize count = env->GetArrayLength(constants);
    // The value is an index into the constants: with 3 of them, 0 to 2 pass and 3 is refused. The
    // test comes first because JNI would raise its own exception for a bad index.
    if (value < 0 || value >= count) {
        RefuseService(status::kEnumOutOfRange, "no constant of " + std::string(class_path) + " has the value " +
                                          std::to_string(value) + " (" + std::to_string(count) + " constants)");
    }
    return env->GetObjectArrayElement(constants, value);
}

int ORVJni::GetEnumValue(JNIEnv* env, jobject constant) {
    Inject("GetEnumValue");
    RequireStarted();
    if (constant == nullptr) RefuseService(status::kNullArgument, std::string(velkor::host::kNullEnum));
    // The method ID of ordinal is valid only for enum constants, so the class is tested before the
    // call.
    if (!env->IsInstanceOf(constant, Java().enum_base)) {
        RefuseService(status::kNotAnEnum, "the object is not an enum constant");
    }
    const jint ordinal = env->CallIntMethod(constant, Java().ordinal);
    if (env->ExceptionCheck()) {
        // The Java exception has to be cleared before more JNI work; the failure travels on as a
        // status instead.
        env->ExceptionClear();
        RefuseService(status::kJavaFailure, "the ordinal of the enum constant could not be read");
    }
    return ordinal;
}

namespace {

// Finds a double field by name in the record's runtime class. A null result means that a Java
// exception is pending, and both callers then leave the record alone. The caller's return address
// is handed in because one read here would point into this library.
jfieldID DoubleField(JNIEnv* env, jobject record, const char* field, const void* caller) {
    if (record == nullptr) {
        velkor::host::ThrowJava(env, "java/lang/NullPointerException",
                                velkor::host::NullArgumentMessage(env, caller, velkor::host::kNullRecord));
        return nullptr;
    }
    jclass cls = env->GetObjectClass(record);
    jfieldID id = env->GetFieldID(cls, field, "D");  // leaves NoSuchFieldError pending when missing
    env->DeleteLocalRef(cls);
    return id;
}

}  // namespace

double ORVJni::GetDoubleStructElem(JNIEnv* env, jobject record, const char* field) {
    jfieldID id = DoubleField(env, record, field, VELKOR_RETURN_ADDRESS());
    // 0.0 is also a legal field value, so only the pending exception tells a failed read from a
    // real zero.
    return id != nullptr ? env->GetDoubleField(record, id) : 0.0;
}

void ORVJni::SetDoubleStructElem(JNIEnv* env, jobject record, const char* field, double value) {
    jfieldID id = DoubleField(env, record, field, VELKOR_RETURN_ADDRESS());
    if (id != nullptr) env->SetDoubleField(record, id, value);
}

// One step per call, the cursor kept in the argument (a velkor.IteratorState).
// The step itself runs on the host main thread; the Java objects are made here.
bool ORVJni::CycleOverIterator(JNIEnv* env, jobject self, jobject cursor, IteratorFunction step) {
    // Used twice: for a host not started on entry, and for a main thread that did not run the
    // step.
    const auto not_serving = [env] {
        velkor::host::ThrowVelk(env, status::kHostNotStarted, velkor::host::NotStartedMessage());
        return false;
    };
    if (!velkor::host::HostStarted()) return not_serving();
    // JNI's IsInstanceOf answers true for null, so null needs its own test, here and for the
    // cursor below.
    if (self == nullptr || !env->IsInstanceOf(self, Java().host_object)) {
        velkor::host::ThrowJava(env, "java/lang/IllegalArgumentException", "the collection is not a host object");
        return false;
    }
    if (cursor == nullptr) {
        velkor::host::ThrowJava(env, "java/lang/NullPointerException",
                                velkor::host::NullArgumentMessage(env, VELKOR_RETURN_ADDRESS(),
                                                                  velkor::host::kNullObject));
        return false;
    }
    if (!env->IsInstanceOf(cursor, Java().iterator_state)) {
        velkor::host::ThrowJava(env, "java/lang/IllegalArgumentException",
                                "the collection cursor is not a velkor.IteratorState");
        return false;
    }
    if (step == nullptr) {
        velkor::host::ThrowVelk(env, status::kUnknownHandle, "the collection gave no step function");
        return false;
    }
    StepCall call;
    call.step = step;
    call.position = static_cast<unsigned>(env->GetIntField(cursor, Java().position));
    if (!MainThread::Run(&RunStep, &call, "a collection step of ORVJni::CycleOverIterator")) return not_serving();
    // Tested before the status: a step that threw has left status at 0 and found at false, which
    // would pass for the end of the collection.
    if (call.escaped) {
        velkor::host::ThrowVelk(env, status::kEscapedException, "an exception escaped the collection step");
        return false;
    }
    if (call.status != 0) {
        velkor::host::ThrowVelk(env, call.status, call.message);
        return false;
    }
    jobject item = nullptr;
    if (call.found) {
        jobject protocol = env->GetObjectField(self, Java().protocol);
        item = velkor::host::PeerOf(env, protocol, call.kind_code, call.tag);
        env->DeleteLocalRef(protocol);
        // Leaves the cursor as it was when no Java object could be made, so its position still
        // names this item.
        if (env->ExceptionCheck()) return false;
    }
    env->SetIntField(cursor, Java().position, static_cast<jint>(call.next));
    env->SetObjectField(cursor, Java().current, item);
    // The cursor field now holds the item; dropping the local reference keeps a loop within one
    // native frame from piling them up.
    if (item != nullptr) env->DeleteLocalRef(item);
    return call.found;
}

}  // namespace Velkor
