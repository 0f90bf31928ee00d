#include "host/main_thread.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

#include "host/thread_words.hpp"

namespace velkor::host {
namespace {

// Wake-ups: the queue word uses C++20 std::atomic<uint32_t>::wait/notify_one
// (a futex on Linux); each calling thread's word is a private futex that the
// main thread wakes only when the caller really went to sleep, after a short
// spin.
struct Request {
    MainThread::Task task;
    void* context;
    std::atomic<std::uint32_t>* done;
    Request* next = nullptr;
};

std::mutex g_queue_mutex;
Request* g_head = nullptr;
Request* g_tail = nullptr;
std::atomic<std::uint32_t> g_queue_seq{0};

enum State : std::uint32_t { kNotYet, kServing, kFailed, kStopped };
std::mutex g_start_mutex;
// Changed to kStopped only under g_queue_mutex, so that no request is queued
// after the loop's last look at the queue.
std::atomic<std::uint32_t> g_state{kNotYet};
JavaVM* g_vm = nullptr;
// Read on every call: initial-exec makes it one load.
__attribute__((tls_model("initial-exec"))) thread_local bool t_is_main = false;

// A calling thread blocks on one call at a time, so one word per thread does:
// 0 pending, 1 done, 2 pending with the caller asleep on the word.
thread_local std::atomic<std::uint32_t> t_done{0};
std::atomic<int> g_in_flight{0};
const int g_spinners = std::max(0, UsableCpus() - 2);

// About what a futex sleep and wake-up cost together on these virtual
// machines; an answer due sooner is cheaper to spin for.
constexpr auto kSpinFor = std::chrono::microseconds(50);

template <class Ready>
bool SpinUntil(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + kSpinFor;
    do {
        for (int i = 0; i < 16; ++i) {
            if (ready()) return true;
            __builtin_ia32_pause();
        }
    } while (std::chrono::steady_clock::now() < until);
    return ready();
}

Request* TakeAll() {
    std::lock_guard lock(g_queue_mutex);
    Request* all = g_head;
    g_head = g_tail = nullptr;
    return all;
}

void Publish(State state) {
    g_state.store(state, std::memory_order_release);
    g_state.notify_all();
}

void Loop(JNIEnv* env) {
    for (;;) {
        const std::uint32_t seen = g_queue_seq.load(std::memory_order_acquire);
        // Read before taking the queue: once it says stopped, nothing more can
        // be queued, so an empty queue is the last one.
        const bool stopping = g_state.load(std::memory_order_acquire) == kStopped;
        Request* request = TakeAll();
        if (request == nullptr) {
            if (stopping) return;
            if (SpinUntil([&] { return g_queue_seq.load(std::memory_order_acquire) != seen; })) continue;
            g_queue_seq.wait(seen, std::memory_order_acquire);
            continue;
        }
        while (request != nullptr) {
            // The request lives on the caller's stack: read everything before
            // the caller is released.
            Request* next = request->next;
            std::atomic<std::uint32_t>* done = request->done;
            request->task(request->context, env);
            // Only a caller that went to sleep costs a system call here. It may
            // have woken and gone on already: a wake nobody waits for is harmless.
            if (done->exchange(1, std::memory_order_acq_rel) == 2) WakeWord(done);
            request = next;
        }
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
    {
        std::lock_guard lock(g_queue_mutex);
        if (g_state.load() != kServing) return;
        g_state.store(kStopped, std::memory_order_release);
    }
    g_state.notify_all();
    g_queue_seq.fetch_add(1, std::memory_order_release);
    g_queue_seq.notify_one();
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

bool MainThread::IsCurrent() { return t_is_main; }

JavaVM* MainThread::Vm() { return g_vm; }

bool MainThread::Run(Task task, void* context) {
    if (t_is_main) {
        JNIEnv* env = nullptr;
        g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_10);
        task(context, env);
        return true;
    }
    t_done.store(0, std::memory_order_relaxed);
    Request request{task, context, &t_done};
    {
        std::lock_guard lock(g_queue_mutex);
        if (g_state.load(std::memory_order_relaxed) != kServing) return false;
        if (g_tail != nullptr) {
            g_tail->next = &request;
        } else {
            g_head = &request;
        }
        g_tail = &request;
    }
    g_queue_seq.fetch_add(1, std::memory_order_release);
    g_queue_seq.notify_one();
    const bool spin = g_in_flight.fetch_add(1, std::memory_order_relaxed) < g_spinners;
    if (!spin || !SpinUntil([] { return t_done.load(std::memory_order_acquire) == 1; })) {
        std::uint32_t expected = 0;
        if (t_done.compare_exchange_strong(expected, 2, std::memory_order_acq_rel)) {
            while (t_done.load(std::memory_order_acquire) != 1) SleepWhile(&t_done, 2);
        }
    }
    g_in_flight.fetch_sub(1, std::memory_order_relaxed);
    return true;
}

}  // namespace velkor::host
