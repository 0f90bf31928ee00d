#include "host/main_thread.hpp"

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace velkor::host {
namespace {

// Wake-ups use C++20 std::atomic<uint32_t>::wait/notify_one, a bare futex
// wait and wake on Linux: one word for the queue, one per calling thread.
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

std::mutex g_start_mutex;
std::atomic<std::uint32_t> g_started{0};  // 0 not yet, 1 running, 2 failed
JavaVM* g_vm = nullptr;
thread_local bool t_is_main = false;

// A calling thread blocks on one call at a time, so one word per thread does.
thread_local std::atomic<std::uint32_t> t_done{0};

Request* TakeAll() {
    std::lock_guard lock(g_queue_mutex);
    Request* all = g_head;
    g_head = g_tail = nullptr;
    return all;
}

void Loop() {
    JNIEnv* env = nullptr;
    JavaVMAttachArgs args{JNI_VERSION_10, const_cast<char*>("velkor-host-main"), nullptr};
    if (g_vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        g_started.store(2);
        g_started.notify_all();
        return;
    }
    pthread_setname_np(pthread_self(), "velkor-host");
    t_is_main = true;
    g_started.store(1);
    g_started.notify_all();
    for (;;) {
        const std::uint32_t seen = g_queue_seq.load(std::memory_order_acquire);
        Request* request = TakeAll();
        if (request == nullptr) {
            g_queue_seq.wait(seen, std::memory_order_acquire);
            continue;
        }
        while (request != nullptr) {
            // The request lives on the caller's stack: read everything before
            // the caller is released.
            Request* next = request->next;
            std::atomic<std::uint32_t>* done = request->done;
            request->task(request->context, env);
            done->store(1, std::memory_order_release);
            // The caller may already have returned, even exited: a futex wake
            // on a word nobody waits on any more is harmless.
            done->notify_one();
            request = next;
        }
    }
}

}  // namespace

bool MainThread::Start(JNIEnv* env) {
    std::lock_guard lock(g_start_mutex);
    if (g_started.load() == 0) {
        if (env->GetJavaVM(&g_vm) != JNI_OK) return false;
        std::thread(Loop).detach();
        g_started.wait(0);
    }
    return g_started.load() == 1;
}

bool MainThread::Started() { return g_started.load(std::memory_order_acquire) == 1; }

bool MainThread::IsCurrent() { return t_is_main; }

JavaVM* MainThread::Vm() { return g_vm; }

bool MainThread::Run(Task task, void* context) {
    if (t_is_main) {
        JNIEnv* env = nullptr;
        g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_10);
        task(context, env);
        return true;
    }
    if (!Started()) return false;
    t_done.store(0, std::memory_order_relaxed);
    Request request{task, context, &t_done};
    {
        std::lock_guard lock(g_queue_mutex);
        if (g_tail != nullptr) {
            g_tail->next = &request;
        } else {
            g_head = &request;
        }
        g_tail = &request;
    }
    g_queue_seq.fetch_add(1, std::memory_order_release);
    g_queue_seq.notify_one();
    while (t_done.load(std::memory_order_acquire) == 0) t_done.wait(0, std::memory_order_acquire);
    return true;
}

}  // namespace velkor::host
