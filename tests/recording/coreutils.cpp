// The recording Java bridge utility library: every ORVJni operation records
// itself, then does what the script asks.
#include "recording/recording.hpp"

namespace Velkor {
namespace {

using rec::Action;
using rec::Apply;
using rec::Failure;
using rec::NameOf;
using rec::Record;

// Only the functions that hand back a pointer ask this. The others drop what Apply returns, so a
// scripted Null does not change their result here.
bool Null(const Action& action) { return action.failure == Failure::Null; }

// Keeps what follows the last slash: "a/b/Type" gives "Type", a path without a slash stays whole,
// and a null path gives the word "null".
std::string Short(const char* path) {
    std::string text = path ? path : "null";
    auto slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

}  // namespace

// Each call is recorded in a statement of its own, before it fails as
// scripted: a scripted fault jumps back to the library's guard, and no
// temporary string may be alive then.

bool ORVJni::isInMainThread() {
    const Action action = Record("isInMainThread", "isInMainThread", nullptr);
    Apply(action, nullptr);
    // The answer is the host's own state. The action can only fail the call, not choose between
    // true and false.
    return rec::InMainThread();
}

void ORVJni::StartCall() {
    const Action action = Record("StartCall", "StartCall", nullptr);
    Apply(action, nullptr);
}

ORVJni::JavaResult ORVJni::RunAsDeferred(JNIEnv* env, DeferredFunction thunk, jobject self, const jvalue* arguments) {
    // Only the presence of arguments is traced. A jvalue array carries neither its length nor its
    // types, so the values cannot be shown here.
    const Action action = Record("RunAsDeferred",
                 "RunAsDeferred(" + NameOf(self) + ", " + (arguments ? "args" : "null") + ")", env);
    Apply(action, env);
    // Reached only when Apply returns, so a call with a scripted fault is in the trace but defers
    // nothing.
    return rec::Defer(env, thunk, self, arguments);
}

void ORVJni::ThrowVelkException(JNIEnv* env, int code) {
    const Action action = Record("ThrowVelkException", "ThrowVelkException(" + std::to_string(code) + ")", env);
    Apply(action, env);
    // Makes an exception pending and returns normally, as JNI does: the native caller keeps
    // running and has to return to Java by itself.
    rec::SetPending(env);
}

void ORVJni::HandleUnknownNativeException(JNIEnv* env) {
    const Action action = Record("HandleUnknownNativeException", "HandleUnknownNativeException", env);
    Apply(action, env);
    rec::SetPending(env);
}

void* ORVJni::GetOMTaggedObjectOfObject(JNIEnv* env, jobject object) {
    const Action action = Record("GetOMTaggedObjectOfObject", "GetOMTaggedObjectOfObject(" + NameOf(object) + ")", env);
    if (Null(Apply(action, env)))
        return nullptr;
    // Results are named after their inputs, so names nest: self gives om(self), and turning that
    // back into a Java object gives java(om(self)). A trace line thus shows where a pointer came
    // from.
    return rec::Om("om(" + NameOf(object) + ")");
}

unsigned int ORVJni::GetTagOfObject(JNIEnv* env, jobject object) {
    const Action action = Record("GetTagOfObject", "GetTagOfObject(" + NameOf(object) + ")", env);
    Apply(action, env);
    // A null object has tag 0 and is never passed to Of.
    return object ? rec::Of(object).tag : 0;
}

jobject ORVJni::GetRemotingProtocol(JNIEnv* env, jobject self) {
    const Action action = Record("GetRemotingProtocol", "GetRemotingProtocol(" + NameOf(self) + ")", env);
    if (Null(Apply(action, env)))
        return nullptr;
    return rec::Obj("protocol(" + NameOf(self) + ")");
}

jobject ORVJni::GetObjectOfTag(JNIEnv* env, jobject protocol, int tag) {
    // Java has no unsigned int, so a tag arrives signed. The cast keeps its bits, -1 becoming
    // 4294967295, and gives the type in which the interface slots show their tags.
    auto unsigned_tag = static_cast<std::uint32_t>(tag);
    const Action action = Record("GetObjectOfTag",
                          "GetObjectOfTag(" + NameOf(protocol) + ", " + rec::TagName(unsigned_tag) + ")", env);
    if (Null(Apply(action, env)))
        return nullptr;
    return rec::Obj("java(" + rec::TagName(unsigned_tag) + ")");
}

jobject ORVJni::GetObjectOfOMTaggedObject(JNIEnv* env, jobject protocol, const void* om) {
    const Action action = Record("GetObjectOfOMTaggedObject",
                          "GetObjectOfOMTaggedObject(" + NameOf(protocol) + ", " + NameOf(om) + ")", env);
    if (Null(Apply(action, env)))
        return nullptr;
    return rec::Obj("java(" + NameOf(om) + ")");
}

TEXT_s* ORVJni::ToText(JNIEnv* env, jstring string) {
    const Action action = Record("ToText", "ToText(" + NameOf(string) + ")", env);
    if (Null(Apply(action, env))) return nullptr;
    return rec::NewText("text(" + NameOf(string) + ")");
}

jstring ORVJni::ToString(JNIEnv* env, const TEXT_s* text) {
    const Action action = Record("ToString", "ToString(" + NameOf(text) + ")", env);
    if (Null(Apply(action, env))) return nullptr;
    // In C++ jstring is a class derived from jobject, so the way down needs a cast.
    return static_cast<jstring>(rec::Obj("string(" + NameOf(text) + ")"));
}

void ORVJni::FreeText(TEXT_s* text) {
    const Action action = Record("FreeText", "FreeText(" + NameOf(text) + ")", nullptr);
    Apply(action, nullptr);
    // Only counts. The text is not deleted here, so it can still be inspected after the call, and
    // freeing it twice shows as a count of 2. A null text is traced but counted nowhere.
    if (text) ++text->frees;
}

jobject ORVJni::ToEnum(JNIEnv* env, const char* class_path, int value) {
    // The trace has the whole class path, the returned object only its last part: "a/b/Type" with
    // 3 is traced as ToEnum(a/b/Type, 3) and yields Type(3).
    const Action action = Record("ToEnum",
                          "ToEnum(" + std::string(class_path ? class_path : "null") + ", " + std::to_string(value) + ")",
                          env);
    if (Null(Apply(action, env)))
        return nullptr;
    return rec::Obj(Short(class_path) + "(" + std::to_string(value) + ")");
}

int ORVJni::GetEnumValue(JNIEnv* env, jobject constant) {
    const Action action = Record("GetEnumValue", "GetEnumValue(" + NameOf(constant) + ")", env);
    Apply(action, env);
    // A null constant reads as 0, the same as a constant whose value is 0; only the trace tells
    // them apart.
    return constant ? rec::Of(constant).enum_value : 0;
}

double ORVJni::GetDoubleStructElem(JNIEnv* env, jobject record, const char* field) {
    const Action action = Record("GetDoubleStructElem", "GetDoubleStructElem(" + NameOf(record) + ", " + field + ")", env);
    Apply(action, env);
    // Reads what SetDoubleStructElem stored in the same record under the same field name; a null
    // record reads as 0.0.
    return record ? rec::Of(record).doubles[field] : 0.0;
}

void ORVJni::SetDoubleStructElem(JNIEnv* env, jobject record, const char* field, double value) {
    const Action action = Record("SetDoubleStructElem",
                 "SetDoubleStructElem(" + NameOf(record) + ", " + field + ", " + rec::ShowDouble(value) + ")", env);
    Apply(action, env);
    // Stored after Apply, so a scripted fault leaves the record's former value in place.
    if (record) rec::Of(record).doubles[field] = value;
}

bool ORVJni::CycleOverIterator(JNIEnv* env, jobject self, jobject argument, IteratorFunction step) {
    const Action action = Record("CycleOverIterator",
                 "CycleOverIterator(" + NameOf(self) + ", " + NameOf(argument) + ", " +
                     NameOf(reinterpret_cast<const void*>(step)) + ")",
                 env);
    Apply(action, env);
    // The step is named in the trace but not called here; the host supplies the result of the
    // whole iteration.
    return rec::CycleResult();
}

}  // namespace Velkor
