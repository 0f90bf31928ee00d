// The recording host: what the three host libraries and the Java virtual
// machine do for the native tests. Every call the library makes into them
// (host services, JNI functions, interface slots) is appended to one trace,
// and every recorded call can be made to fail by its name and occurrence or
// by its index in the trace.
#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "velkor/contract/host_services.hpp"

#if defined(_WIN32)
#define REC_API __declspec(dllexport)
#else
#define REC_API __attribute__((visibility("default")))
#endif

struct TEXT_s {
    std::string name;
    int frees = 0;
};

namespace rec {

// ---- the trace ------------------------------------------------------------

struct Call {
    std::size_t index;     // position in the full trace
    std::string name;      // "GetTagOfObject", "BeamSectionBar[1]"
    std::string text;      // "GetTagOfObject(a1)"
    JNIEnv* env;           // the env the call was given, null when it takes none
    bool on_host_thread;   // made on the thread that answered isInMainThread true
};

// The trace as readable lines, without the isInMainThread questions, which
// every framed call asks and which would only repeat themselves.
REC_API std::vector<std::string> Trace();
// The same, each line prefixed by the env it was given: "[caller] ", "[main] " or "".
REC_API std::vector<std::string> TraceWithEnv();
REC_API std::vector<Call> Calls();
REC_API std::size_t CountOf(std::string_view name);

// ---- failures -------------------------------------------------------------

enum class Failure {
    None,
    Throw,      // throw ORVJni::ORVException{code}
    Null,       // a pointer result is null (a JNI lookup also leaves an exception pending)
    Pending,    // the call leaves a Java exception pending
    Status,     // an interface slot returns code; slot 0 reports code as its ID
    NullWrite,  // the call writes through a null pointer
    DivZero,    // the call divides an integer by zero
    ThrowStd,   // the call throws std::runtime_error
    Protected,  // the call writes to a page without access; a negative verdict grants access and resumes
    BusError,   // the call reads a mapped page past the end of its file (SIGBUS)
    Illegal,    // the call executes an illegal instruction (SIGILL)
    Trap,       // the call executes the compiler's trap, __builtin_trap (SIGILL on x86-64, SIGTRAP on aarch64)
    FaultUnwinding,  // the call throws, and a destructor run by the unwinding writes through a null pointer
    FaultCatching,   // the call writes through a null pointer inside a catch block
    ClobberingNullWrite,  // the call overwrites every callee-saved register, then writes through a null pointer
    Blocks,          // the call waits in pause(), a cancellation point, until its thread is cancelled
    Nowhere,         // the call jumps to an address no module holds (0x1008)
};

struct Action {
    Failure failure = Failure::None;
    int code = 0;
};

// The occurrence-th call (1-based; 0 for every call) of name fails.
REC_API void FailOn(std::string name, int occurrence, Action action);
// The call at this index of the full trace fails.
REC_API void FailAt(std::size_t index, Action action);

inline void ThrowOn(std::string name, int occurrence, int code) { FailOn(std::move(name), occurrence, {Failure::Throw, code}); }
inline void NullOn(std::string name, int occurrence = 0) { FailOn(std::move(name), occurrence, {Failure::Null, 0}); }
inline void PendingOn(std::string name, int occurrence = 0) { FailOn(std::move(name), occurrence, {Failure::Pending, 0}); }

// ---- threads --------------------------------------------------------------

enum class Mode {
    Main,      // every call is on the host's main thread
    Deferred,  // off it; RunAsDeferred runs the thunk on the same thread, answering true meanwhile
    Worker,    // off it; RunAsDeferred hands the thunk to a real host thread and waits
};
REC_API void SetMode(Mode mode);

// Sees the argument array of each RunAsDeferred before the thunk runs.
REC_API void OnDeferred(std::function<void(const jvalue*)> hook);
// The 64 bits of the jvalue that the last thunk returned.
REC_API std::uint64_t LastThunkResult();

// ---- envs and objects -----------------------------------------------------

REC_API JNIEnv* CallerEnv();
REC_API JNIEnv* MainEnv();   // handed to the thunk by RunAsDeferred
REC_API bool Pending(JNIEnv* env);

struct Object {
    std::string name;
    std::uint32_t tag = 0;
    int enum_value = 0;
    std::map<std::string, double> doubles;      // record fields read and written through the bridge
    std::map<std::string, jobject> objects;     // SetObjectField
    std::map<std::string, jboolean> booleans;   // SetBooleanField
};

// A Java object with this name, valid until Reset. Its tag prints as tag(name).
REC_API jobject Obj(const std::string& name);
REC_API Object& Of(jobject object);
// An OM tagged object with this name; the same pointer for the same name.
REC_API void* Om(const std::string& name);
// The readable name of a pointer the host or the env handed out.
REC_API std::string NameOf(const void* pointer);
REC_API std::string ShowDouble(double value);  // bit-exact: "-0", "nan:0x7ff8000000000123"

// What GetObjectOfTag, GetObjectOfOMTaggedObject, ToEnum and ToString hand out
// are objects named "java(tag N)", "java(om)", "Enum(value)" and "string(text)".

REC_API void SetCycleResult(bool result);
REC_API void SetVerdict(int verdict);  // ORV_wnt_jni_exception's answer, 1 by default
// The faulting instruction of the last fault offered to the filter, as its
// record gives it; 0 when none was.
REC_API std::uintptr_t LastFaultInstruction();
// The function that performs a fault kind (NullWrite, DivZero, Protected,
// BusError, Illegal), as this library sees it; 0 for any other.
REC_API std::uintptr_t EntryOf(Failure failure);

// ---- interfaces -----------------------------------------------------------

using Output = std::variant<double, std::uint32_t, std::int32_t, unsigned char, void*, std::string>;

struct SlotScript {
    int status = 0;
    std::vector<Output> outputs;   // written in parameter order; a std::string makes a host text of that name
    bool write_on_failure = false; // write the outputs whatever the status
};

// The script of slot k of an interface, by its short name ("BeamSectionBar").
REC_API SlotScript& Slot(const std::string& iface, int k);
// The interface reports this ID from slot 0 instead of its own.
REC_API void ReportId(const std::string& iface, unsigned int id);
REC_API unsigned int ExpectedId(const std::string& iface);
// Whether GetJournalledInterface or GetUnjournalledInterface has ever been
// asked for this name in this process (the library caches for the process).
REC_API bool EverLookedUp(const std::string& full_name);
REC_API int CheckFailureStatus();  // what CheckUniqueID answers for a mismatch
REC_API int Registrants();          // LibraryRegistrant constructions in this process
REC_API std::vector<std::string> RegistrantNames();
REC_API bool AnyCallEver();  // whether any call was recorded in this process
// Whether a call failing with Blocks is waiting.
REC_API bool Blocked();
REC_API std::size_t FaultsOffered();  // faults (not thrown exceptions) offered to the filter; signal-safe

// Clears the trace, the scripts, the objects and the pending exceptions.
REC_API void Reset();

// ---- for the recording libraries themselves ---------------------------------

REC_API Action Record(std::string name, std::string text, JNIEnv* env);
// Acts on a failure that needs no result from the caller: throws, faults or
// marks a pending exception. Returns the action for the caller's own part.
REC_API Action Apply(Action action, JNIEnv* env);
REC_API void SetPending(JNIEnv* env);
REC_API void* LookUp(const std::string& name);
REC_API TEXT_s* NewText(const std::string& name);
REC_API jobject NewObject(const std::string& name);
REC_API void RecordFilter(int code, void* information);
REC_API int Verdict();
// For a negative verdict: removes the cause of the fault described by the
// filter's exception information (opens the page of Failure::Protected, so
// that the resumed write succeeds; steps over a faulting instruction).
// Signal-safe.
REC_API void FixCause(void* exception_information);
REC_API void OpenProtectedPage();
REC_API bool CycleResult();
REC_API void NoteRegistrant(const char* name);
REC_API Velkor::ORVJni::JavaResult Defer(JNIEnv* env, Velkor::ORVJni::DeferredFunction thunk, jobject self, const jvalue* arguments);
REC_API bool InMainThread();
REC_API std::string TagName(std::uint32_t tag);
REC_API bool ReportedId(const std::string& iface, unsigned int& id);
REC_API void NoteLookUp(const std::string& full_name);

}  // namespace rec
