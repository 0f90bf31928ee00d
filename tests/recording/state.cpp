// The shared state of the recording host: one trace, the scripts, the named
// objects, and the host thread of the worker mode. The three recording host
// libraries and the tests all reach it through recording.hpp.
#include <charconv>
#include <cmath>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "recording/faults.hpp"
#include "recording/recording.hpp"

namespace rec {

void RegisterStaticNames(std::map<const void*, std::string>& names);
extern "C" const JNINativeInterface_* RecordingJniTable();

namespace {

// Occurrence 0 matches every call of the name; otherwise it is the 1-based count since the last
// Reset.
struct Rule {
    std::string name;
    int occurrence;
    Action action;
};

// Allocated only for its unique address, which serves as an opaque pointer whose name is kept in
// State::names.
struct Handle {
    char unused;
};

// Lives on the stack of the waiting Defer, so the worker may touch it only until that thread sees
// done.
struct Job {
    Velkor::ORVJni::DeferredFunction thunk = nullptr;
    jobject self = nullptr;
    const jvalue* arguments = nullptr;
    jvalue result{};
    bool pending = false;
    bool done = false;
};

// A fault offered to the filter, noted from inside the library's signal
// handler, where nothing may allocate or lock; turned into a trace line by
// the next reader or recorder.
struct FaultNote {
    int signal;
    bool bad_record;
    bool host_thread;
    std::uintptr_t instruction;
};

// The deques own what they hold through unique_ptr, so addresses stay fixed as they grow. The
// named_ maps and names only refer to those addresses and must be cleared along with them.
struct State {
    // Recursive because Obj calls NewObject while it already holds the lock.
    std::recursive_mutex mutex;
    // A fixed array, so that a signal handler can store a note without allocating. noted counts
    // the faults offered and may pass the array's size; merged counts the notes already moved into
    // calls.
    std::array<FaultNote, 4096> notes;
    std::atomic<std::size_t> noted{0};
    std::size_t merged = 0;
    std::vector<Call> calls;
    std::map<std::string, int> counts;
    std::vector<Rule> rules;
    // Actions by trace index; an entry here takes precedence over the rules.
    std::map<std::size_t, Action> at;

    Mode mode = Mode::Main;
    std::function<void(const jvalue*)> hook;
    std::uint64_t thunk_result = 0;

    std::deque<std::unique_ptr<Object>> objects;
    std::map<std::string, Object*> named_objects;
    std::deque<std::unique_ptr<Handle>> handles;
    std::map<std::string, void*> named_handles;
    std::deque<std::unique_ptr<TEXT_s>> texts;
    std::map<const void*, std::string> names;
    // Filled once when the state is created and kept across Reset, unlike names.
    std::map<const void*, std::string> static_names;
    std::map<std::uint32_t, std::string> tag_names;
    std::uint32_t next_tag = 100;

    std::map<std::string, SlotScript> slots;
    std::map<std::string, unsigned int> reported_ids;
    bool cycle = true;
    int verdict = 1;

    // Never cleared: the library's caches and registrant live for the process.
    std::set<std::string> looked_up;
    std::vector<std::string> registrants;
    bool any_call = false;

    // Worker mode: the host's main thread.
    std::thread worker;
    std::thread::id worker_id;
    // Guards job, Job::done and stop. It is separate from mutex, which the thunk's own recorded
    // calls need to take.
    std::mutex job_mutex;
    std::condition_variable job_cv;
    Job* job = nullptr;
    bool stop = false;
};

// Never destroyed: the registrant is constructed during static initialisation
// and calls may still come during exit.
State& S() {
    static State* state = [] {
        auto* s = new State;
        // The map is passed in directly because S() must not be entered again while its static is
        // still being initialised.
        RegisterStaticNames(s->static_names);
        return s;
    }();
    return *state;
}

// Depth of inline thunks on this thread; a counter rather than a flag, so that leaving a nested
// thunk does not end the outer one.
thread_local int t_in_thunk = 0;

struct FakeEnv {
    JNIEnv env;
    bool pending = false;
};

FakeEnv& Caller() {
    static FakeEnv* env = new FakeEnv{JNIEnv{RecordingJniTable()}};
    return *env;
}

FakeEnv& Main() {
    static FakeEnv* env = new FakeEnv{JNIEnv{RecordingJniTable()}};
    return *env;
}

// Envs are recognised by address. An env that is null or foreign gives null, which makes
// SetPending do nothing and Pending answer false.
FakeEnv* Fake(JNIEnv* env) {
    if (env == &Caller().env) return &Caller();
    if (env == &Main().env) return &Main();
    return nullptr;
}

std::string EnvPrefix(JNIEnv* env) {
    if (env == nullptr) return "";
    if (env == &Caller().env) return "[caller] ";
    if (env == &Main().env) return "[main] ";
    return "[unknown env] ";
}

// Must be called without holding the state mutex and not from the worker itself: join waits for a
// running thunk, whose recorded calls need that mutex.
void StopWorker(State& s) {
    if (!s.worker.joinable()) return;
    {
        std::lock_guard lock(s.job_mutex);
        s.stop = true;
    }
    s.job_cv.notify_all();
    s.worker.join();
    // Cleared after the join, or the next worker would return as soon as it started.
    s.stop = false;
}

void WorkerLoop(State& s) {
    std::unique_lock lock(s.job_mutex);
    for (;;) {
        // A finished job stays in s.job until Defer wakes and clears it; without the test of done
        // the worker would run the same thunk twice.
        s.job_cv.wait(lock, [&] { return s.stop || (s.job != nullptr && !s.job->done); });
        if (s.stop) return;
        Job* job = s.job;
        // The thunk runs unlocked. The job stays valid meanwhile because its owner is waiting for
        // done.
        lock.unlock();
        job->result = job->thunk(&Main().env, job->self, job->arguments);
        lock.lock();
        job->done = true;
        s.job_cv.notify_all();
    }
}

// Called with the mutex held.
void MergeNotes(State& s) {
    // The acquire pairs with the release in RecordFilter, so the notes below the count are
    // completely written. The count is capped because it goes on past the array: after 5000
    // faults, 4096 notes are merged.
    std::size_t noted = std::min(s.noted.load(std::memory_order_acquire), s.notes.size());
    for (; s.merged < noted; ++s.merged) {
        const FaultNote& note = s.notes[s.merged];
        const char* name = FaultName(note.signal);
        // A signal that FaultName does not know is shown by number, so 99 with a bad record would
        // read "ORV_wnt_jni_exception(99, bad record)".
        std::string text = std::string("ORV_wnt_jni_exception(") + (name ? name : std::to_string(note.signal)) +
                           (note.bad_record ? ", bad record)" : ")");
        // Counted here because notes bypass Record; CountOf and later occurrence numbers would
        // otherwise miss them.
        ++s.counts["ORV_wnt_jni_exception"];
        s.calls.push_back(Call{s.calls.size(), "ORV_wnt_jni_exception", std::move(text), nullptr, note.host_thread});
    }
}

}  // namespace

// ---- trace ------------------------------------------------------------------

std::vector<std::string> Trace() {
    std::lock_guard lock(S().mutex);
    MergeNotes(S());
    std::vector<std::string> lines;
    // The skipped calls still occupy an index, so a position in this result is not one that FailAt
    // understands; Calls gives the real index.
    for (const Call& call : S().calls)
        if (call.name != "isInMainThread") lines.push_back(call.text);
    return lines;
}

std::vector<std::string> TraceWithEnv() {
    std::lock_guard lock(S().mutex);
    MergeNotes(S());
    std::vector<std::string> lines;
    for (const Call& call : S().calls)
        if (call.name != "isInMainThread") lines.push_back(EnvPrefix(call.env) + call.text);
    return lines;
}

std::vector<Call> Calls() {
    std::lock_guard lock(S().mutex);
    MergeNotes(S());
    return S().calls;
}

std::size_t CountOf(std::string_view name) {
    std::lock_guard lock(S().mutex);
    MergeNotes(S());
    auto found = S().counts.find(std::string(name));
    return found == S().counts.end() ? 0 : static_cast<std::size_t>(found->second);
}

// Notes the call and picks the scripted action but does not carry it out. The caller passes the
// result to Apply once the lock is released.
Action Record(std::string name, std::string text, JNIEnv* env) {
    State& s = S();
    bool host_thread = InMainThread();
    std::lock_guard lock(s.mutex);
    // Earlier faults go in first, so they precede this call in the trace. They take up indexes
    // too, which is why index is read only afterwards.
    MergeNotes(s);
    std::size_t index = s.calls.size();
    int occurrence = ++s.counts[name];
    Action action;
    if (auto found = s.at.find(index); found != s.at.end()) {
        action = found->second;
    } else {
        // The loop does not stop at a match, so the last matching rule wins. With Null for every
        // FindClass and then Throw for occurrence 2, the second call throws and the others return
        // null.
        for (const Rule& rule : s.rules)
            if (rule.name == name && (rule.occurrence == 0 || rule.occurrence == occurrence)) action = rule.action;
    }
    // name is moved from here, so the count and the rule comparison have to come before.
    s.calls.push_back(Call{index, std::move(name), std::move(text), env, host_thread});
    s.any_call = true;
    return action;
}

Action Apply(Action action, JNIEnv* env) {
    switch (action.failure) {
        case Failure::Throw: throw Velkor::ORVJni::ORVException{action.code};
        case Failure::Pending: SetPending(env); break;
        case Failure::NullWrite: WriteThroughNull(); break;
        case Failure::ClobberingNullWrite: ClobberAndWriteThroughNull(); break;
        case Failure::Blocks: BlockUntilCancelled(); break;
        case Failure::DivZero: action.code = DivideByZero(); break;
        case Failure::ThrowStd: throw std::runtime_error("host failure");
        case Failure::Protected: WriteToProtectedPage(); break;
        case Failure::BusError: action.code = ReadBeyondTheFile(); break;
        case Failure::Illegal: ExecuteIllegalInstruction(); break;
        case Failure::Trap: ExecuteTrap(); break;
        case Failure::Nowhere: CallNowhere(); break;
        case Failure::FaultUnwinding: {
            struct FaultsWhenDestroyed {
                ~FaultsWhenDestroyed() { WriteThroughNull(); }
            } faults;
            throw std::runtime_error("unwinding");
        }
        case Failure::FaultCatching:
            try {
                throw std::runtime_error("caught");
            } catch (const std::exception&) {
                WriteThroughNull();
            }
            break;
        default: break;
    }
    return action;
}

void FailOn(std::string name, int occurrence, Action action) {
    std::lock_guard lock(S().mutex);
    S().rules.push_back(Rule{std::move(name), occurrence, action});
}

void FailAt(std::size_t index, Action action) {
    std::lock_guard lock(S().mutex);
    // A second action for the same index replaces the first, whereas FailOn adds up rules.
    S().at[index] = action;
}

// ---- threads ------------------------------------------------------------------

void SetMode(Mode mode) {
    State& s = S();
    // The old worker is joined before mode and worker_id change, because calls made inside its
    // thunk read both.
    StopWorker(s);
    s.mode = mode;
    if (mode == Mode::Worker) {
        s.worker = std::thread([&s] { WorkerLoop(s); });
        s.worker_id = s.worker.get_id();
    }
}

// Takes no lock, since RecordFilter also calls it from inside the signal handler.
bool InMainThread() {
    State& s = S();
    switch (s.mode) {
        case Mode::Main: return true;
        // True only while Defer runs a thunk inline on this same thread; other threads have their
        // own counter.
        case Mode::Deferred: return t_in_thunk > 0;
        case Mode::Worker: return std::this_thread::get_id() == s.worker_id;
    }
    return true;
}

void OnDeferred(std::function<void(const jvalue*)> hook) {
    std::lock_guard lock(S().mutex);
    S().hook = std::move(hook);
}

std::uint64_t LastThunkResult() {
    std::lock_guard lock(S().mutex);
    return S().thunk_result;
}

// The env argument is ignored: the thunk gets the main env, so its JNI calls show as "[main] " in
// TraceWithEnv.
Velkor::ORVJni::JavaResult Defer(JNIEnv*, Velkor::ORVJni::DeferredFunction thunk, jobject self,
                                  const jvalue* arguments) {
    State& s = S();
    std::function<void(const jvalue*)> hook;
    {
        std::lock_guard lock(s.mutex);
        // Copied so that the hook runs without the lock and may itself call OnDeferred.
        hook = s.hook;
    }
    if (hook) hook(arguments);
    Velkor::ORVJni::JavaResult result{};
    // A nested call from the worker takes the inline branch, because a worker waiting for itself
    // would never wake.
    if (s.mode == Mode::Worker && std::this_thread::get_id() != s.worker_id) {
        Job job{thunk, self, arguments};
        std::unique_lock lock(s.job_mutex);
        s.job = &job;
        s.job_cv.notify_all();
        // Waiting for done keeps the stack-allocated job alive for as long as the worker uses it,
        // and the pointer is cleared before the job goes out of scope.
        s.job_cv.wait(lock, [&] { return job.done; });
        s.job = nullptr;
        result.value = job.result;
    } else {
        ++t_in_thunk;
        result.value = thunk(&Main().env, self, arguments);
        --t_in_thunk;
    }
    std::uint64_t bits;
    // Copies the whole 64-bit union, so the bytes beyond a narrower result such as a jint can be
    // checked as well.
    std::memcpy(&bits, &result.value, sizeof bits);
    std::lock_guard lock(s.mutex);
    s.thunk_result = bits;
    return result;
}

// ---- envs and objects ---------------------------------------------------------

JNIEnv* CallerEnv() { return &Caller().env; }
JNIEnv* MainEnv() { return &Main().env; }

bool Pending(JNIEnv* env) {
    std::lock_guard lock(S().mutex);
    FakeEnv* fake = Fake(env);
    return fake != nullptr && fake->pending;
}

void SetPending(JNIEnv* env) {
    std::lock_guard lock(S().mutex);
    if (FakeEnv* fake = Fake(env)) fake->pending = true;
}

// Makes a new object every time, even for a repeated name. After a Reset the first one gets tag
// 100 and the next 101, and the tag of an object "a1" prints as "tag(a1)".
jobject NewObject(const std::string& name) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto object = std::make_unique<Object>();
    object->name = name;
    object->tag = s.next_tag++;
    s.tag_names[object->tag] = "tag(" + name + ")";
    // Taken before the move below, which leaves object empty.
    auto* raw = object.get();
    s.names[raw] = name;
    s.objects.push_back(std::move(object));
    // The handle is the Object's own address in disguise, which is what lets Of cast it back.
    return reinterpret_cast<jobject>(raw);
}

jobject Obj(const std::string& name) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (auto found = s.named_objects.find(name); found != s.named_objects.end())
        return reinterpret_cast<jobject>(found->second);
    jobject object = NewObject(name);
    s.named_objects[name] = reinterpret_cast<Object*>(object);
    return object;
}

// The object must be non-null, come from NewObject or Obj, and date from after the last Reset;
// nothing is checked here.
Object& Of(jobject object) { return *reinterpret_cast<Object*>(object); }

// One name space serves all users: a method ID, a field ID and a tagged object with the same name
// share one pointer.
void* Om(const std::string& name) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (auto found = s.named_handles.find(name); found != s.named_handles.end()) return found->second;
    s.handles.push_back(std::make_unique<Handle>());
    void* raw = s.handles.back().get();
    s.named_handles[name] = raw;
    s.names[raw] = name;
    return raw;
}

// Each call makes a separate text, even for the same name, so that frees can be counted per text.
TEXT_s* NewText(const std::string& name) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.texts.push_back(std::make_unique<TEXT_s>());
    TEXT_s* text = s.texts.back().get();
    text->name = name;
    s.names[text] = name;
    return text;
}

std::string NameOf(const void* pointer) {
    if (pointer == nullptr) return "null";
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Names of the current test are tried before the static ones; an unknown pointer is printed as
    // its address.
    if (auto found = s.names.find(pointer); found != s.names.end()) return found->second;
    if (auto found = s.static_names.find(pointer); found != s.static_names.end()) return found->second;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", pointer);
    return buffer;
}

std::string TagName(std::uint32_t tag) {
    std::lock_guard lock(S().mutex);
    if (auto found = S().tag_names.find(tag); found != S().tag_names.end()) return found->second;
    // A tag that was not handed out since the last Reset prints as its plain number.
    return std::to_string(tag);
}

std::string ShowDouble(double value) {
    char buffer[64];
    // The bits of a NaN are printed because its sign and payload would be lost in ordinary
    // formatting.
    if (std::isnan(value)) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        std::snprintf(buffer, sizeof buffer, "nan:0x%016llx", static_cast<unsigned long long>(bits));
        return buffer;
    }
    // Gives the shortest text that reads back as the same double, such as "0.1". No terminating
    // zero is written, so the end pointer sets the length.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

void SetCycleResult(bool result) { S().cycle = result; }
bool CycleResult() { return S().cycle; }
void SetVerdict(int verdict) { S().verdict = verdict; }
// Read without a lock because the filter asks for it inside the signal handler.
int Verdict() { return S().verdict; }

// ---- the filter ---------------------------------------------------------------

// A thrown exception is offered from a catch; a fault from inside the
// library's signal handler, so that one is only noted.
void RecordFilter(int code, void* information) {
    if (IsThrownCode(code)) {
        std::string text = "ORV_wnt_jni_exception(";
        std::string what = "no current exception";
        if (std::exception_ptr current = ThrownException(information)) {
            try {
                std::rethrow_exception(current);
            } catch (const std::exception& exception) {
                what = exception.what();
            } catch (...) {
                what = "unknown exception";
            }
        }
        text += "thrown: " + what;
        if (!GoodThrownRecord(information)) text += ", bad record";
        text += ")";
        Record("ORV_wnt_jni_exception", std::move(text), nullptr);
        return;
    }
    State& state = S();
    std::size_t slot = state.noted.load(std::memory_order_relaxed);
    if (slot < state.notes.size()) {
        state.notes[slot] =
            FaultNote{code, !GoodFaultRecord(code, information), InMainThread(), FaultInstruction(information)};
    }
    state.noted.store(slot + 1, std::memory_order_release);
}

// ---- interfaces and load --------------------------------------------------------

SlotScript& Slot(const std::string& iface, int k) {
    std::lock_guard lock(S().mutex);
    // Creates a default script on first use: status 0 and no outputs. The reference survives later
    // insertions, as map nodes do not move, and ends with Reset.
    return S().slots[iface + "[" + std::to_string(k) + "]"];
}

void ReportId(const std::string& iface, unsigned int id) {
    std::lock_guard lock(S().mutex);
    S().reported_ids[iface] = id;
}

bool ReportedId(const std::string& iface, unsigned int& id) {
    std::lock_guard lock(S().mutex);
    auto found = S().reported_ids.find(iface);
    // id is left untouched when nothing was scripted, so the caller's own value stands.
    if (found == S().reported_ids.end()) return false;
    id = found->second;
    return true;
}

void NoteLookUp(const std::string& name) {
    std::lock_guard lock(S().mutex);
    S().looked_up.insert(name);
}

bool EverLookedUp(const std::string& full_name) {
    std::lock_guard lock(S().mutex);
    return S().looked_up.count(full_name) != 0;
}

// Must not be zero, which is CheckUniqueID's answer for a match.
int CheckFailureStatus() { return -204; }

void NoteRegistrant(const char* name) {
    std::lock_guard lock(S().mutex);
    S().registrants.push_back(name ? name : "null");
}

int Registrants() {
    std::lock_guard lock(S().mutex);
    return static_cast<int>(S().registrants.size());
}

std::vector<std::string> RegistrantNames() {
    std::lock_guard lock(S().mutex);
    return S().registrants;
}

// Reads only the atomic, with no lock and no merging, which keeps it usable in a signal handler.
std::size_t FaultsOffered() { return S().noted.load(std::memory_order_acquire); }

std::uintptr_t LastFaultInstruction() {
    const std::size_t noted = std::min(S().noted.load(std::memory_order_acquire), S().notes.size());
    return noted == 0 ? 0 : S().notes[noted - 1].instruction;
}

std::uintptr_t EntryOf(Failure failure) {
    switch (failure) {
        case Failure::NullWrite: return reinterpret_cast<std::uintptr_t>(&WriteThroughNull);
        case Failure::DivZero: return reinterpret_cast<std::uintptr_t>(&DivideByZero);
        case Failure::Protected: return reinterpret_cast<std::uintptr_t>(&WriteToProtectedPage);
        case Failure::BusError: return reinterpret_cast<std::uintptr_t>(&ReadBeyondTheFile);
        case Failure::Illegal: return reinterpret_cast<std::uintptr_t>(&ExecuteIllegalInstruction);
        default: return 0;
    }
}

bool AnyCallEver() {
    std::lock_guard lock(S().mutex);
    return S().any_call;
}

// Ends every jobject, handle and text handed out so far, so none may be used afterwards.
// looked_up, registrants, any_call and static_names are kept.
void Reset() {
    State& s = S();
    CloseProtectedPage();
    // Comes before the lock: a thunk still running may need the mutex for its recorded calls, and
    // the join would then never return.
    StopWorker(s);
    std::lock_guard lock(s.mutex);
    s.mode = Mode::Main;
    s.calls.clear();
    s.counts.clear();
    s.rules.clear();
    s.at.clear();
    s.hook = nullptr;
    s.thunk_result = 0;
    s.objects.clear();
    s.named_objects.clear();
    s.handles.clear();
    s.named_handles.clear();
    s.texts.clear();
    s.names.clear();
    s.tag_names.clear();
    // Restarting the tags gives each test the same numbers whatever ran before it.
    s.next_tag = 100;
    s.slots.clear();
    s.reported_ids.clear();
    s.noted.store(0);
    // Goes back together with noted; a leftover value would make MergeNotes skip the first notes
    // of the next test.
    s.merged = 0;
    s.cycle = true;
    s.verdict = 1;
    Caller().pending = false;
    Main().pending = false;
}

}  // namespace rec
