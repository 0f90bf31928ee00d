// The recording Java bridge utility library: every ORVJni operation records
// itself, then does what the script asks.
#include "tests/native/recording/recording.hpp"

namespace Velkor {
namespace {

using rec::Action;
using rec::Apply;
using rec::Failure;
using rec::NameOf;
using rec::Record;

// Only functions that return a pointer ask this. Any other scripted failure is left to Apply,
// which runs before a result is made.
bool Null(const Action& action) { return action.failure == Failure::Null; }

// The part after the last slash: "a/b/Kind" gives "Kind", and a path without a slash is kept
// whole.
std::string Short(const char* path) {
    std::string text = path ? path : "null";
    auto slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

}  // namespace

// The query is recorded too, so tests that walk the calls have to skip it by name.
bool ORVJni::isInMainThread() {
    Apply(Record("isInMainThread", "isInMainThread", nullptr), nullptr);
    return rec::InMainThread();
}

void ORVJni::StartCall() { Apply(Record("StartCall", "StartCall", nullptr), nullptr); }

// The trace tells only whether the argument array was null. The values themselves go on to
// rec::Defer, which also supplies the result.
ORVJni::JavaResult ORVJni::RunAsDeferred(JNIEnv* env, DeferredFunction thunk, jobject self, const jvalue* arguments) {
    Apply(Record("RunAsDeferred",
                 "RunAsDeferred(" + NameOf(self) + ", " + (arguments ? "args" : "null") + ")", env),
          env);
    return rec::Defer(env, thunk, self, arguments);
}

// The environment is marked pending only after the record is applied, so a test can ask
// rec::Pending whether a Java exception was left behind.
void ORVJni::ThrowVelkException(JNIEnv* env, int code) {
    Apply(Record("ThrowVelkException", "ThrowVelkException(" + std::to_string(code) + ")", env), env);
    rec::SetPending(env);
}

void ORVJni::HandleUnknownNativeException(JNIEnv* env) {
    Apply(Record("HandleUnknownNativeException", "HandleUnknownNativeException", env), env);
    rec::SetPending(env);
}

// Names nest as values are converted: an object called x becomes om(x), so a later trace line
// shows where its argument came from.
void* ORVJni::GetOMTaggedObjectOfObject(JNIEnv* env, jobject object) {
    if (Null(Apply(Record("GetOMTaggedObjectOfObject", "GetOMTaggedObjectOfObject(" + NameOf(object) + ")", env), env)))
        return nullptr;
    return rec::Om("om(" + NameOf(object) + ")");
}

// A null object still leaves its trace line and yields tag 0.
unsigned int ORVJni::GetTagOfObject(JNIEnv* env, jobject object) {
    Apply(Record("GetTagOfObject", "GetTagOfObject(" + NameOf(object) + ")", env), env);
    return object ? rec::Of(object).tag : 0;
}

jobject ORVJni::GetRemotingProtocol(JNIEnv* env, jobject self) {
    if (Null(Apply(Record("GetRemotingProtocol", "GetRemotingProtocol(" + NameOf(self) + ")", env), env)))
        return nullptr;
    return rec::Obj("protocol(" + NameOf(self) + ")");
}

jobject ORVJni::GetObjectOfTag(JNIEnv* env, jobject protocol, int tag) {
    // The slots take tags as unsigned, so the signed value is converted before it is named. The
    // same tag then reads alike in both places: -1 becomes 4294967295.
    auto unsigned_tag = static_cast<std::uint32_t>(tag);
    if (Null(Apply(Record("GetObjectOfTag",
                          "GetObjectOfTag(" + NameOf(protocol) + ", " + rec::TagName(unsigned_tag) + ")", env),
                   env)))
        return nullptr;
    return rec::Obj("java(" + rec::TagName(unsigned_tag) + ")");
}

// The result of a slot comes back under a nested name, for example java(om(result)) for the
// default output of OmOut.
jobject ORVJni::GetObjectOfOMTaggedObject(JNIEnv* env, jobject protocol, const void* om) {
    if (Null(Apply(Record("GetObjectOfOMTaggedObject",
                          "GetObjectOfOMTaggedObject(" + NameOf(protocol) + ", " + NameOf(om) + ")", env),
                   env)))
        return nullptr;
    return rec::Obj("java(" + NameOf(om) + ")");
}

// Each call makes a new text, whose own counter FreeText raises.
TEXT_s* ORVJni::ToText(JNIEnv* env, jstring string) {
    if (Null(Apply(Record("ToText", "ToText(" + NameOf(string) + ")", env), env))) return nullptr;
    return rec::NewText("text(" + NameOf(string) + ")");
}

jstring ORVJni::ToString(JNIEnv* env, const TEXT_s* text) {
    if (Null(Apply(Record("ToString", "ToString(" + NameOf(text) + ")", env), env))) return nullptr;
    return static_cast<jstring>(rec::Obj("string(" + NameOf(text) + ")"));
}

// Counts instead of releasing, so the text can still be inspected afterwards and a second free
// shows as 2. A null text is recorded but has nothing to count.
void ORVJni::FreeText(TEXT_s* text) {
    Apply(Record("FreeText", "FreeText(" + NameOf(text) + ")", nullptr), nullptr);
    if (text) ++text->frees;
}

// The trace line keeps the full class path while the returned object has the short one: "a/b/Kind"
// with 2 is recorded in full and named Kind(2).
jobject ORVJni::ToEnum(JNIEnv* env, const char* class_path, int value) {
    if (Null(Apply(Record("ToEnum",
                          "ToEnum(" + std::string(class_path ? class_path : "null") + ", " + std::to_string(value) + ")",
                          env),
                   env)))
        return nullptr;
    return rec::Obj(Short(class_path) + "(" + std::to_string(value) + ")");
}

// A null constant reads as 0, so only the trace line tells it from a constant whose value is 0.
int ORVJni::GetEnumValue(JNIEnv* env, jobject constant) {
    Apply(Record("GetEnumValue", "GetEnumValue(" + NameOf(constant) + ")", env), env);
    return constant ? rec::Of(constant).enum_value : 0;
}

// A null record reads as 0.0 and is not touched.
double ORVJni::GetDoubleStructElem(JNIEnv* env, jobject record, const char* field) {
    Apply(Record("GetDoubleStructElem", "GetDoubleStructElem(" + NameOf(record) + ", " + field + ")", env), env);
    return record ? rec::Of(record).doubles[field] : 0.0;
}

void ORVJni::SetDoubleStructElem(JNIEnv* env, jobject record, const char* field, double value) {
    Apply(Record("SetDoubleStructElem",
                 "SetDoubleStructElem(" + NameOf(record) + ", " + field + ", " + rec::ShowDouble(value) + ")", env),
          env);
    // The value is stored as well as recorded, so GetDoubleStructElem on the same record and field
    // reads it back.
    if (record) rec::Of(record).doubles[field] = value;
}

// The step function is only named, not called. The names of the two known steps come from
// RegisterStaticNames, so the trace shows which collection's step was passed.
bool ORVJni::CycleOverIterator(JNIEnv* env, jobject self, jobject argument, IteratorFunction step) {
    Apply(Record("CycleOverIterator",
                 "CycleOverIterator(" + NameOf(self) + ", " + NameOf(argument) + ", " +
                     NameOf(reinterpret_cast<const void*>(step)) + ")",
                 env),
          env);
    return rec::CycleResult();
}

}  // namespace Velkor
