// The fake JNIEnv: the few functions the library may use record themselves;
// every other entry of the table stops the test at once, naming its index.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "recording/recording.hpp"

namespace rec {
namespace {

// The table is treated as a flat array of pointers, so a stub's index is its byte offset divided
// by sizeof(void*), with the reserved slots at the front counted too.
constexpr std::size_t kEntries = sizeof(JNINativeInterface_) / sizeof(void*);

// The index is a template argument because a stub takes no parameters, so it can neither see the
// env nor learn otherwise which entry was called.
template <std::size_t I>
void Unexpected() {
    Record("unexpected JNI call", "unexpected JNI call #" + std::to_string(I), nullptr);
    std::fprintf(stderr, "unexpected JNI call: entry %zu of the JNINativeInterface_ table\n", I);
    std::abort();
}

template <std::size_t... I>
void FillUnexpected(void** entries, std::index_sequence<I...>) {
    ((entries[I] = reinterpret_cast<void*>(&Unexpected<I>)), ...);
}

// Keeps what follows the last slash: "java/util/List" gives "List", and a name without a slash
// comes back whole.
std::string Short(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A JNI function that finds or makes something gives null with an exception
// pending when the script says so. Its call is recorded in a statement of its
// own before: a scripted fault skips destructors, so no string may be alive.
bool NullAsScripted(JNIEnv* env, Action recorded) {
    if (Apply(recorded, env).failure != Failure::Null) return false;
    SetPending(env);
    return true;
}

jclass JNICALL FindClass(JNIEnv* env, const char* name) {
    const Action action = Record("FindClass", std::string("FindClass(") + name + ")", env);
    if (NullAsScripted(env, action)) return nullptr;
    return static_cast<jclass>(Obj(name));
}

jmethodID JNICALL GetMethodID(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    const Action action =
        Record("GetMethodID", "GetMethodID(" + NameOf(cls) + ", " + name + ", " + signature + ")", env);
    if (NullAsScripted(env, action)) return nullptr;
    return static_cast<jmethodID>(Om(std::string(name) + signature));
}

jobject Construct(JNIEnv* env, jclass cls, jmethodID ctor) {
    const Action action = Record("NewObject", "NewObject(" + NameOf(cls) + ", " + NameOf(ctor) + ")", env);
    if (NullAsScripted(env, action)) return nullptr;
    return NewObject("new " + Short(NameOf(cls)));
}

jobject JNICALL NewObjectVariadic(JNIEnv* env, jclass cls, jmethodID ctor, ...) { return Construct(env, cls, ctor); }
jobject JNICALL NewObjectV(JNIEnv* env, jclass cls, jmethodID ctor, va_list) { return Construct(env, cls, ctor); }
jobject JNICALL NewObjectA(JNIEnv* env, jclass cls, jmethodID ctor, const jvalue*) { return Construct(env, cls, ctor); }

jfieldID JNICALL GetFieldID(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    const Action action =
        Record("GetFieldID", "GetFieldID(" + NameOf(cls) + ", " + name + ", " + signature + ")", env);
    if (NullAsScripted(env, action)) return nullptr;
    return static_cast<jfieldID>(Om(name));
}

void JNICALL SetObjectField(JNIEnv* env, jobject object, jfieldID field, jobject value) {
    Action action = Record("SetObjectField",
                           "SetObjectField(" + NameOf(object) + ", " + NameOf(field) + ", " + NameOf(value) + ")", env);
    Apply(action, env);
    // The store follows Apply, so a scripted throw leaves the object unchanged, while a pending
    // exception does not prevent the store. A null object is recorded but not written to.
    if (object != nullptr) Of(object).objects[NameOf(field)] = value;
}

void JNICALL SetBooleanField(JNIEnv* env, jobject object, jfieldID field, jboolean value) {
    Action action = Record("SetBooleanField", "SetBooleanField(" + NameOf(object) + ", " + NameOf(field) + ", " +
                                                  std::to_string(static_cast<unsigned>(value)) + ")", env);
    Apply(action, env);
    if (object != nullptr) Of(object).booleans[NameOf(field)] = value;
}

jboolean JNICALL ExceptionCheck(JNIEnv* env) {
    Action action = Record("ExceptionCheck", "ExceptionCheck", env);
    Apply(action, env);
    // The flag is read after Apply, so a Pending failure scripted on this very call already
    // answers true. Asking does not clear the flag.
    return Pending(env) ? JNI_TRUE : JNI_FALSE;
}

JNINativeInterface_ MakeTable() {
    JNINativeInterface_ table;
    void* entries[kEntries];
    // The stubs must go in first: the assignments below then replace the supported entries, and
    // whatever is not assigned still aborts.
    FillUnexpected(entries, std::make_index_sequence<kEntries>{});
    std::memcpy(&table, entries, sizeof table);
    table.FindClass = &FindClass;
    table.GetMethodID = &GetMethodID;
    table.NewObject = &NewObjectVariadic;
    table.NewObjectV = &NewObjectV;
    table.NewObjectA = &NewObjectA;
    table.GetFieldID = &GetFieldID;
    table.SetObjectField = &SetObjectField;
    table.SetBooleanField = &SetBooleanField;
    table.ExceptionCheck = &ExceptionCheck;
    return table;
}

}  // namespace

extern "C" const JNINativeInterface_* RecordingJniTable() {
    // Built once on first use; both fake envs point to this one table.
    static const JNINativeInterface_ table = MakeTable();
    return &table;
}

}  // namespace rec
