#include "host/main_thread.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/thread_words.hpp"
#include "velkor/compiler.hpp"

namespace velkor::host {
namespace {

using Clock = std::chrono::steady_clock;

// One cache line per calling thread: a call moves the caller's line to the
// main thread and back, and no other line is written by both on a call's
// usual path (turns, below, are the callers' alone).
enum Word : std::uint32_t { kIdle, kPending, kAsleep };
struct alignas(64) Slot {
    std::atomic<std::uint32_t> word{kIdle};
    MainThread::Task task = nullptr;
    void* context = nullptr;  // the caller's, or the record below
    const char* what = nullptr;
    alignas(8) unsigned char record[MainThread::kRecordRoom];
};
static_assert(sizeof(Slot) == 64);

// Static, so that a slot stays readable after its thread is gone: the main
// thread may be looking at it when the thread exits, and finds it idle.
// Beyond this many living callers, a new one waits for a slot to be freed.
constexpr std::uint32_t kSlots = 16384;
Slot g_slots[kSlots];
// The scan covers [0, g_high); registration takes the lowest free slot, so
// the mark follows the number of living callers.
alignas(64) std::atomic<std::uint32_t> g_high{0};
std::mutex g_slots_mutex;
std::vector<bool> g_slot_used;

alignas(64) std::atomic<std::uint32_t> g_main_asleep{0};
alignas(64) std::atomic<int> g_yielding{0};
// The main thread's CPU, written when it changes: a caller that finds itself
// on it yields rather than spins.
alignas(64) std::atomic<int> g_main_cpu{-1};

// What the main thread runs, for stall reports: written by it alone, read
// only by a caller that has slept past the threshold.
struct alignas(64) Running {
    std::atomic<const Slot*> slot{nullptr};
    std::atomic<const char*> what{nullptr};
};
Running g_running;
std::atomic<std::int64_t> g_stall_after_ms{10000};

enum State : std::uint32_t { kNotYet, kServing, kFailed, kStopping, kStopped };
std::mutex g_start_mutex;
std::atomic<std::uint32_t> g_state{kNotYet};
JavaVM* g_vm = nullptr;
// Read on every call: initial-exec makes them one load each.
VELKOR_TLS_INITIAL_EXEC thread_local bool t_is_main = false;
VELKOR_TLS_INITIAL_EXEC thread_local Slot* t_slot = nullptr;
VELKOR_TLS_INITIAL_EXEC thread_local bool t_exited = false;

// The CPUs the main thread leaves its callers. While more threads hold slots
// than that, a caller needs a turn to hand a call over, and there is one turn
// fewer: the CPU left over takes the wake-up of the next holder and the JVM's
// own threads, which would otherwise take the main thread's. With one CPU
// nobody waits on it, and nobody needs a turn.
const int g_turns = std::max(0, UsableCpus() - 1);
const int g_counted_turns = std::max(1, g_turns - 1);
// Each side spins only briefly and then yields: a thread that spins while the
// other waits for its CPU holds it for a whole time slice, and one that
// yields with a CPU of its own is back at once.
constexpr auto kSpinFor = MainThread::kSpinFor;
constexpr auto kYieldFor = MainThread::kYieldFor;
constexpr auto kMainIdleFor = MainThread::kMainIdleFor;
constexpr auto kFirstSpin = std::chrono::microseconds(2);
// Idle this long, the main thread takes the turns of callers that have
// stopped calling: longer than a caller with a turn takes to come back with
// its next call.
constexpr auto kReclaimAfter = kSpinFor;

bool AllHaveTurns() {
    return g_turns == 0 || g_high.load(std::memory_order_relaxed) <= static_cast<std::uint32_t>(g_turns);
}

template <class Ready>
bool YieldUntil(Clock::time_point until, Ready ready) {
    while (!ready()) {
        if (Clock::now() >= until) return false;
        std::this_thread::yield();
    }
    return true;
}

void ReleaseSlot(Slot* slot) {
    std::lock_guard lock(g_slots_mutex);
    g_slot_used[static_cast<std::size_t>(slot - g_slots)] = false;
    std::uint32_t high = g_high.load(std::memory_order_relaxed);
    while (high > 0 && !g_slot_used[high - 1]) --high;
    g_high.store(high, std::memory_order_seq_cst);
}

Slot* ClaimSlot() {
    for (;;) {
        {
            std::lock_guard lock(g_slots_mutex);
            if (g_slot_used.empty()) g_slot_used.resize(kSlots);
            const auto free = std::find(g_slot_used.begin(), g_slot_used.end(), false);
            if (free != g_slot_used.end()) {
                *free = true;
                const auto index = static_cast<std::uint32_t>(free - g_slot_used.begin());
                if (index >= g_high.load(std::memory_order_relaxed)) g_high.store(index + 1, std::memory_order_seq_cst);
                return &g_slots[index];
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A caller holds a turn across its calls, and gives it to the longest waiter
// once it has held it kTenure while others wait: a waiter sleeps once per
// turn rather than once per call, and puts no call in the main thread's way.
// The idle main thread takes back the turns of holders out of calls. A turn
// given to a waiter counts as in a call until the waiter has it.
enum Held : std::uint32_t { kNoTurn, kOutOfCalls, kInCall };
enum Admission : std::uint32_t { kOutside, kQueued, kAdmitted };
struct alignas(64) Turn {
    std::atomic<std::uint32_t> held{kNoTurn};
    std::atomic<std::uint32_t> admission{kOutside};
};
Turn g_turn_of[kSlots];
constexpr auto kTenure = std::chrono::milliseconds(1);

struct TurnQueue {
    std::mutex mutex;
    int free = g_counted_turns;
    std::uint32_t head = 0;
    std::uint32_t size = 0;
    std::uint32_t ring[kSlots];
};
TurnQueue g_queue;
alignas(64) std::atomic<std::uint32_t> g_queued{0};  // g_queue.size, read without the lock

// Under g_queue's lock, with a waiter queued: the longest one, taken off.
Turn& PopWaiterLocked() {
    Turn& next = g_turn_of[g_queue.ring[g_queue.head]];
    g_queue.head = (g_queue.head + 1) % kSlots;
    g_queued.store(--g_queue.size, std::memory_order_relaxed);
    return next;
}

// Under g_queue's lock: a turn given up goes to the longest waiter, who is
// returned to be woken once the lock is let go, or back to the free ones.
Turn* PassTurnLocked() {
    if (g_queue.size == 0) {
        ++g_queue.free;
        return nullptr;
    }
    Turn& next = PopWaiterLocked();
    next.held.store(kInCall, std::memory_order_relaxed);
    next.admission.store(kAdmitted, std::memory_order_release);
    return &next;
}

void Admit(Turn* turn) {
    if (turn != nullptr) WakeWord(&turn->admission);
}

// Gives up the turn of a thread out of calls, unless the main thread took it.
void GiveUpTurn(Turn& turn) {
    std::uint32_t out = kOutOfCalls;
    if (!turn.held.compare_exchange_strong(out, kNoTurn, std::memory_order_relaxed)) return;
    Turn* next;
    {
        std::lock_guard lock(g_queue.mutex);
        next = PassTurnLocked();
    }
    Admit(next);
}

// On the idle main thread, while callers wait: the turns of holders out of
// calls go to them.
void ReclaimTurns() {
    std::unique_lock lock(g_queue.mutex);
    const std::uint32_t high = g_high.load(std::memory_order_seq_cst);
    for (std::uint32_t i = 0; i < high && g_queue.size != 0; ++i) {
        std::uint32_t out = kOutOfCalls;
        if (!g_turn_of[i].held.compare_exchange_strong(out, kNoTurn, std::memory_order_relaxed)) continue;
        Turn* next = PassTurnLocked();
        lock.unlock();
        Admit(next);
        lock.lock();
    }
}

// Stop releases every waiter, to withdraw its call.
void ReleaseWaiters() {
    std::lock_guard lock(g_queue.mutex);
    while (g_queue.size != 0) {
        Turn& turn = PopWaiterLocked();
        turn.admission.store(kAdmitted, std::memory_order_release);
        WakeWord(&turn.admission);
    }
}

void LeaveSlot(Slot* slot) {
    GiveUpTurn(g_turn_of[slot - g_slots]);
    ReleaseSlot(slot);
}

// A thread keeps its slot until it exits. A call made after this destructor
// has run (from another thread-local's) takes a slot for that call only.
struct SlotOwner {
    bool armed = false;
    ~SlotOwner() {
        if (t_slot != nullptr) LeaveSlot(t_slot);
        t_slot = nullptr;
        t_exited = true;
    }
};
thread_local SlotOwner t_owner;

Slot* MySlot() {
    if (t_slot != nullptr) [[likely]] return t_slot;
    Slot* slot = ClaimSlot();
    if (!t_exited) {
        t_owner.armed = true;  // constructs the owner, whose destructor releases the slot
        t_slot = slot;
    }
    return slot;
}

void RunSlot(Slot& slot, JNIEnv* env) {
    g_running.slot.store(&slot, std::memory_order_relaxed);
    g_running.what.store(slot.what, std::memory_order_relaxed);
    slot.task(slot.context, env);
    g_running.slot.store(nullptr, std::memory_order_relaxed);
    g_running.what.store(nullptr, std::memory_order_relaxed);
    // Only a caller whose call ran long, or one with no CPU to wait on, sleeps.
    if (slot.word.exchange(kIdle, std::memory_order_acq_rel) == kAsleep) WakeWord(&slot.word);
}

// Per slot, made by the first caller that holds the slot; a slot passes from
// thread to thread only through g_slots_mutex.
jobjectArray g_slot_objects[kSlots];

std::uint32_t g_next = 0;  // the main thread's own

// One pass over the live slots, each starting one further on, so that no
// caller is always first or always last. The number of calls it ran.
int ServePass(JNIEnv* env) {
    const std::uint32_t high = g_high.load(std::memory_order_seq_cst);
    if (high == 0) return 0;
    if (g_next >= high) g_next = 0;
    int ran = 0;
    for (std::uint32_t k = 0, i = g_next; k < high; ++k, i = i + 1 == high ? 0 : i + 1) {
        Slot& slot = g_slots[i];
        if (slot.word.load(std::memory_order_seq_cst) == kIdle) continue;
        RunSlot(slot, env);
        ++ran;
    }
    ++g_next;
    return ran;
}

bool AnyPending() {
    const std::uint32_t high = g_high.load(std::memory_order_seq_cst);
    for (std::uint32_t i = 0; i < high; ++i) {
        if (g_slots[i].word.load(std::memory_order_seq_cst) != kIdle) return true;
    }
    return false;
}

void Publish(State state) {
    g_state.store(state, std::memory_order_seq_cst);
    g_state.notify_all();
}

void Loop(JNIEnv* env) {
    for (;;) {
        // Read before the pass: a caller that publishes after this read and
        // is missed by the pass reads the stop itself (both sides seq_cst).
        const bool stopping = g_state.load(std::memory_order_seq_cst) != kServing;
        if (ServePass(env) != 0) {
            // A caller that yields here shares this thread's CPU, or has waited
            // long; without a yield of its own it would get the CPU back once
            // per time slice.
            if (g_yielding.load(std::memory_order_relaxed) != 0) std::this_thread::yield();
            continue;
        }
        if (stopping) {
            Publish(kStopped);
            return;
        }
        const auto idle = Clock::now();
        if (const int cpu = CurrentCpu(); cpu != g_main_cpu.load(std::memory_order_relaxed)) {
            g_main_cpu.store(cpu, std::memory_order_relaxed);
        }
        // Spinning would keep a caller that yields on this CPU off it.
        if (g_yielding.load(std::memory_order_relaxed) == 0 &&
            SpinUntil(idle + kReclaimAfter, [] { return AnyPending(); })) {
            continue;
        }
        if (g_queued.load(std::memory_order_relaxed) != 0) ReclaimTurns();
        if (YieldUntil(idle + kMainIdleFor, [] { return AnyPending(); })) continue;
        if (AnyPending()) continue;
        // A caller publishes, or leaves a call with a turn while others wait
        // for one, or queues for one, then reads this word; the main thread
        // writes it, then looks again: one of the two sees the other.
        g_main_asleep.store(1, std::memory_order_seq_cst);
        if (g_queued.load(std::memory_order_seq_cst) != 0) ReclaimTurns();
        if (!AnyPending() && g_state.load(std::memory_order_seq_cst) == kServing) SleepWhile(&g_main_asleep, 1);
        g_main_asleep.store(0, std::memory_order_relaxed);
    }
}

void WakeMain() {
    if (g_main_asleep.load(std::memory_order_seq_cst) != 0 && g_main_asleep.exchange(0) != 0) {
        WakeWord(&g_main_asleep);
    }
}

void AttachAndServe() {
    JNIEnv* env = nullptr;
    JavaVMAttachArgs args{JNI_VERSION_10, const_cast<char*>("velkor-host-main"), nullptr};
    if (g_vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        Publish(kFailed);
        return;
    }
    NameThisThread("velkor-host");
    t_is_main = true;
    Publish(kServing);
    Loop(env);
}

// The Java name of the calling thread, in quotes, or what it is instead.
std::string CallerName() {
    JNIEnv* env = nullptr;
    if (g_vm == nullptr || g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_10) != JNI_OK) {
        return "a native thread not attached to the JVM";
    }
    if (env->ExceptionCheck() || env->PushLocalFrame(8) != JNI_OK) return "a Java thread (name not readable)";
    std::string name = "a Java thread (name not readable)";
    jclass thread = env->FindClass("java/lang/Thread");
    jmethodID current = thread != nullptr ? env->GetStaticMethodID(thread, "currentThread", "()Ljava/lang/Thread;") : nullptr;
    jmethodID get_name = current != nullptr ? env->GetMethodID(thread, "getName", "()Ljava/lang/String;") : nullptr;
    jobject self = get_name != nullptr ? env->CallStaticObjectMethod(thread, current) : nullptr;
    auto text = self != nullptr && !env->ExceptionCheck()
                    ? static_cast<jstring>(env->CallObjectMethod(self, get_name))
                    : nullptr;
    if (text != nullptr && !env->ExceptionCheck()) {
        if (const char* utf = env->GetStringUTFChars(text, nullptr)) {
            name = std::string("\"") + utf + "\"";
            env->ReleaseStringUTFChars(text, utf);
        }
    }
    env->ExceptionClear();
    env->PopLocalFrame(nullptr);
    return name;
}

void ReportStall(const char* waiting_for, Clock::duration waited) {
    const char* running = g_running.what.load(std::memory_order_relaxed);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", std::chrono::duration<double>(waited).count());
    const std::string line = std::string(MainThread::kStallReportPrefix) + "thread " + CallerName() + " has waited " +
                             seconds + " s for " + (waiting_for != nullptr ? waiting_for : "a host task") +
                             "; the host main thread is running " +
                             (running != nullptr ? running : "a host task") + "\n";
    // stderr is unbuffered: the line goes out in one write.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// Since when the calling thread has held its turn.
VELKOR_TLS_INITIAL_EXEC thread_local Clock::time_point t_turn_since{};

// Reports a call not yet begun once, after the stall threshold.
struct StallWatch {
    Clock::time_point called;
    bool reported = false;
    // Sleeps while *word holds value; `begun` tells whether the call has.
    template <class Begun>
    void SleepWhileHeld(std::atomic<std::uint32_t>& word, std::uint32_t value, const char* what, Begun begun) {
        const std::int64_t after_ms = g_stall_after_ms.load(std::memory_order_relaxed);
        if (after_ms <= 0) reported = true;
        const auto report_at = called + std::chrono::milliseconds(after_ms);
        while (word.load(std::memory_order_acquire) == value) {
            if (reported) {
                SleepWhile(&word, value);
                continue;
            }
            const auto now = Clock::now();
            if (now >= report_at) {
                if (!begun()) ReportStall(what, now - called);
                reported = true;
            } else {
                SleepWhileFor(&word, value, std::chrono::ceil<std::chrono::milliseconds>(report_at - now));
            }
        }
    }
};

// Before a call is handed over while callers outnumber the turns. The turn,
// marked in a call, or null when the host is stopping (the call withdraws).
// `now` is moved on past a wait.
Turn* TakeTurn(Slot& slot, Clock::time_point& now, StallWatch& watch, const char* what) {
    const auto at = static_cast<std::uint32_t>(&slot - g_slots);
    Turn& turn = g_turn_of[at];
    for (;;) {
        std::uint32_t held = turn.held.load(std::memory_order_acquire);
        if (held == kInCall) return &turn;  // given while this thread waited
        if (held == kOutOfCalls) {
            if (now - t_turn_since < kTenure || g_queued.load(std::memory_order_relaxed) == 0) {
                if (turn.held.compare_exchange_strong(held, kInCall, std::memory_order_acquire)) {
                    if (now - t_turn_since >= kTenure) t_turn_since = now;
                    return &turn;
                }
                continue;  // the main thread took it back meanwhile
            }
            // Held long enough, and others wait: to the longest of them, and
            // this thread queues behind the rest.
            GiveUpTurn(turn);
            continue;
        }
        std::unique_lock lock(g_queue.mutex);
        if (g_state.load(std::memory_order_seq_cst) != kServing) return nullptr;
        if (g_queue.free > 0) {
            --g_queue.free;
            turn.held.store(kInCall, std::memory_order_relaxed);
            t_turn_since = now;
            return &turn;
        }
        turn.admission.store(kQueued, std::memory_order_relaxed);
        g_queue.ring[(g_queue.head + g_queue.size) % kSlots] = at;
        g_queued.store(++g_queue.size, std::memory_order_seq_cst);
        lock.unlock();
        // The turns may all be held by callers that have stopped calling.
        WakeMain();
        watch.SleepWhileHeld(turn.admission, kQueued, what, [] { return false; });
        turn.admission.store(kOutside, std::memory_order_relaxed);
        now = Clock::now();
        t_turn_since = now;
    }
}

// Asleep on its word until the main thread has run the call. A call not yet
// begun after the stall threshold is reported once; one that runs long on the
// main thread is its own caller's business.
void Sleep(Slot& slot, const char* what, StallWatch& watch) {
    std::uint32_t expected = kPending;
    if (!slot.word.compare_exchange_strong(expected, kAsleep, std::memory_order_acq_rel)) return;
    watch.SleepWhileHeld(slot.word, kAsleep, what,
                         [&] { return g_running.slot.load(std::memory_order_relaxed) == &slot; });
}

// The caller's wait: spin and then yield; with no CPU to wait on, or after
// kYieldFor, sleep.
void Await(Slot& slot, const char* what, Clock::time_point began, StallWatch& watch) {
    const auto ready = [&] { return slot.word.load(std::memory_order_acquire) == kIdle; };
    // A spin of a few round trips; then, unless the main thread runs on
    // another CPU, yield.
    if (g_turns > 0 && !SpinUntil(began + kFirstSpin, ready) &&
        (CurrentCpu() == g_main_cpu.load(std::memory_order_relaxed) || !SpinUntil(began + kSpinFor, ready))) {
        g_yielding.fetch_add(1, std::memory_order_relaxed);
        YieldUntil(began + kYieldFor, ready);
        g_yielding.fetch_sub(1, std::memory_order_relaxed);
    }
    if (!ready()) Sleep(slot, what, watch);
}

// Stop came between the caller's check and its publication. Once the main
// thread has stopped it touches no slot again: the call either ran or never
// will.
bool Withdraw(Slot& slot) {
    for (std::uint32_t s; (s = g_state.load(std::memory_order_seq_cst)) != kStopped;) g_state.wait(s);
    std::uint32_t expected = kPending;
    return !slot.word.compare_exchange_strong(expected, kIdle, std::memory_order_acq_rel);
}

}  // namespace

bool MainThread::Serve(JNIEnv* env) {
    {
        std::lock_guard lock(g_start_mutex);
        if (g_state.load() != kNotYet || env->GetJavaVM(&g_vm) != JNI_OK) return false;
        t_is_main = true;
        Publish(kServing);
    }
    Loop(env);
    t_is_main = false;
    return true;
}

void MainThread::Stop() {
    std::uint32_t serving = kServing;
    if (!g_state.compare_exchange_strong(serving, kStopping, std::memory_order_seq_cst)) return;
    g_state.notify_all();
    ReleaseWaiters();
    g_main_asleep.store(0, std::memory_order_seq_cst);
    WakeWord(&g_main_asleep);
}

bool MainThread::AwaitServing() {
    g_state.wait(kNotYet, std::memory_order_acquire);
    return g_state.load(std::memory_order_acquire) == kServing;
}

bool MainThread::Start(JNIEnv* env) {
    std::lock_guard lock(g_start_mutex);
    if (g_state.load() == kNotYet) {
        if (env->GetJavaVM(&g_vm) != JNI_OK) return false;
        std::thread(AttachAndServe).detach();
        g_state.wait(kNotYet);
    }
    return g_state.load() == kServing;
}

bool MainThread::Started() { return g_state.load(std::memory_order_acquire) == kServing; }

bool MainThread::Stopped() {
    const std::uint32_t state = g_state.load(std::memory_order_acquire);
    return state == kStopping || state == kStopped;
}

bool MainThread::IsCurrent() { return t_is_main; }

JavaVM* MainThread::Vm() { return g_vm; }

void MainThread::ReportStallsAfter(std::chrono::milliseconds threshold) {
    g_stall_after_ms.store(threshold.count(), std::memory_order_relaxed);
}

namespace {

// The caller's side of a call whose context the slot already holds.
bool Hand(Slot* slot, MainThread::Task task, const char* what) {
    auto began = Clock::now();
    StallWatch watch{began};
    Turn* turn = AllHaveTurns() ? nullptr : TakeTurn(*slot, began, watch, what);
    slot->task = task;
    slot->what = what;
    slot->word.store(kPending, std::memory_order_seq_cst);
    WakeMain();
    bool ran = true;
    if (g_state.load(std::memory_order_seq_cst) != kServing) {
        ran = Withdraw(*slot);
    } else {
        Await(*slot, what, began, watch);
    }
    if (turn != nullptr) {
        turn->held.store(kOutOfCalls, std::memory_order_seq_cst);
        // If this thread stops calling, only the idle main thread can take
        // the turn back for those who wait: asleep, it is woken to look.
        if (g_queued.load(std::memory_order_seq_cst) != 0) WakeMain();
    }
    return ran;
}

JNIEnv* MainEnv() {
    JNIEnv* env = nullptr;
    g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_10);
    return env;
}

}  // namespace

bool MainThread::Run(Task task, void* context, const char* what) {
    if (t_is_main) {
        task(context, MainEnv());
        return true;
    }
    if (g_state.load(std::memory_order_acquire) != kServing) return false;
    Slot* slot = MySlot();
    slot->context = context;
    const bool ran = Hand(slot, task, what);
    if (slot != t_slot) LeaveSlot(slot);
    return ran;
}

jobjectArray* MainThread::CallerObjects() {
    if (t_slot == nullptr && t_exited) return nullptr;
    return &g_slot_objects[MySlot() - g_slots];
}

bool MainThread::RunWithRecord(Task task, void* record, std::size_t size, const char* what) {
    if (t_is_main) {
        task(record, MainEnv());
        return true;
    }
    if (size > kRecordRoom) return Run(task, record, what);
    if (g_state.load(std::memory_order_acquire) != kServing) return false;
    Slot* slot = MySlot();
    std::memcpy(slot->record, record, size);
    slot->context = slot->record;
    const bool ran = Hand(slot, task, what);
    if (ran) std::memcpy(record, slot->record, size);
    if (slot != t_slot) LeaveSlot(slot);
    return ran;
}

}  // namespace velkor::host
