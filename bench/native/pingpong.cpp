// Two-thread ping-pong: the floor of a cross-thread call on this machine.
//
//   bench_pingpong wait <round trips>   std::atomic<uint32_t>::wait/notify_one,
//                                       the host main thread's wake-up primitive
//   bench_pingpong spinwait <round trips>  each side spins as the host's
//                                       hand-over does, the caller then
//                                       yields; then each sleeps on a futex
//   bench_pingpong spin <round trips>   both threads spin on one word of one
//                                       cache line: the floor
//
//   bench_pingpong host                 prints the kind the host's
//                                       hand-over waits by, as it was built
//
// With two CPU numbers, the caller and the server are held to them. Prints the
// median and p99 of single round trips in nanoseconds.
#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "host/main_thread.hpp"
#include "host/thread_words.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// As the host: a caller waits on a CPU while fewer callers than the process's
// CPUs less one are waiting; here there is one. Read before any pinning.
const bool g_caller_waits = [] {
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) - 1 > 0;
}();

// As in the host: the server waits on a request sequence, the caller on a
// word of its own that the server sets and wakes.
struct WaitChannel {
    alignas(64) std::atomic<std::uint32_t> sequence{0};
    alignas(64) std::atomic<std::uint32_t> done{0};
    std::atomic<bool> stop{false};

    void Serve() {
        std::uint32_t seen = 0;
        for (;;) {
            std::uint32_t now;
            while ((now = sequence.load(std::memory_order_acquire)) == seen) sequence.wait(seen, std::memory_order_acquire);
            seen = now;
            if (stop.load(std::memory_order_relaxed)) return;
            done.store(1, std::memory_order_release);
            done.notify_one();
        }
    }
    void Call() {
        done.store(0, std::memory_order_relaxed);
        sequence.fetch_add(1, std::memory_order_release);
        sequence.notify_one();
        while (done.load(std::memory_order_acquire) == 0) done.wait(0, std::memory_order_acquire);
    }
    void Stop() {
        stop.store(true);
        sequence.fetch_add(1, std::memory_order_release);
        sequence.notify_one();
    }
};

// As the host's hand-over: each side spins briefly, then yields (the caller
// longer than the server), then sleeps; the caller's word says whether it
// sleeps (0 pending, 1 done, 2 asleep), so the server makes a system call
// only for a sleeping caller.
struct SpinThenSleepChannel {
    alignas(64) std::atomic<std::uint32_t> sequence{0};
    alignas(64) std::atomic<std::uint32_t> done{0};
    std::atomic<bool> stop{false};

    static long Futex(std::atomic<std::uint32_t>* word, int op, std::uint32_t value) {
        return syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(word), op | FUTEX_PRIVATE_FLAG, value, nullptr,
                       nullptr, 0);
    }
    template <class Ready>
    static bool SpinUntil(Ready ready) {
        return velkor::host::SpinUntil(Clock::now() + velkor::host::MainThread::kSpinFor, ready);
    }

    template <class Ready>
    static bool YieldUntil(std::chrono::microseconds longest, Ready ready) {
        for (const auto until = Clock::now() + longest; !ready();) {
            if (Clock::now() >= until) return false;
            std::this_thread::yield();
        }
        return true;
    }

    void Serve() {
        std::uint32_t seen = 0;
        for (;;) {
            std::uint32_t now;
            while ((now = sequence.load(std::memory_order_acquire)) == seen) {
                const auto arrived = [&] { return sequence.load(std::memory_order_acquire) != seen; };
                if (!SpinUntil(arrived) && !YieldUntil(velkor::host::MainThread::kMainIdleFor, arrived))
                    sequence.wait(seen, std::memory_order_acquire);
            }
            seen = now;
            if (stop.load(std::memory_order_relaxed)) return;
            if (done.exchange(1, std::memory_order_acq_rel) == 2) Futex(&done, FUTEX_WAKE, 1);
        }
    }
    void Call() {
        done.store(0, std::memory_order_relaxed);
        sequence.fetch_add(1, std::memory_order_release);
        sequence.notify_one();
        const auto answered = [&] { return done.load(std::memory_order_acquire) == 1; };
        if (g_caller_waits && (SpinUntil(answered) || YieldUntil(velkor::host::MainThread::kYieldFor, answered))) return;
        std::uint32_t expected = 0;
        if (!done.compare_exchange_strong(expected, 2, std::memory_order_acq_rel)) return;
        while (done.load(std::memory_order_acquire) != 1) Futex(&done, FUTEX_WAIT, 2);
    }
    void Stop() {
        stop.store(true);
        sequence.fetch_add(1, std::memory_order_release);
        sequence.notify_one();
    }
};

// The floor: one word on one cache line, both sides spinning; the caller
// writes the request, the server the reply, and the line moves once each way.
struct SpinChannel {
    alignas(64) std::atomic<std::uint32_t> word{0};
    std::atomic<bool> stop{false};

    void Serve() {
        for (;;) {
            while (word.load(std::memory_order_acquire) != 1) __builtin_ia32_pause();
            if (stop.load(std::memory_order_relaxed)) return;
            word.store(0, std::memory_order_release);
        }
    }
    void Call() {
        word.store(1, std::memory_order_seq_cst);
        while (word.load(std::memory_order_acquire) != 0) __builtin_ia32_pause();
    }
    void Stop() {
        stop.store(true);
        word.store(1, std::memory_order_seq_cst);
    }
};

bool Pin(int cpu) {
    if (cpu < 0) return true;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

template <class Channel>
int Run(long round_trips, int caller_cpu, int server_cpu) {
    if (!Pin(caller_cpu)) return 1;
    Channel channel;
    std::thread server([&] {
        if (Pin(server_cpu)) channel.Serve();
    });
    for (long i = 0; i < round_trips / 10; ++i) channel.Call();
    std::vector<std::int64_t> samples(static_cast<std::size_t>(round_trips));
    const auto start = Clock::now();
    for (auto& sample : samples) {
        const auto t0 = Clock::now();
        channel.Call();
        sample = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count();
    }
    const double elapsed = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    channel.Stop();
    server.join();
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) { return samples[static_cast<std::size_t>(q * (samples.size() - 1))]; };
    std::printf("median_ns=%lld p99_ns=%lld mean_ns=%.1f round_trips=%ld\n", static_cast<long long>(at(0.5)),
                static_cast<long long>(at(0.99)), elapsed / round_trips, round_trips);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "host") == 0) {
        std::puts(velkor::host::MainThread::kWaitKind);
        return 0;
    }
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s wait|spinwait|spin <round trips> [<caller CPU> <server CPU>]\n", argv[0]);
        return 2;
    }
    const long n = std::atol(argv[2]);
    const int caller = argc == 5 ? std::atoi(argv[3]) : -1;
    const int server = argc == 5 ? std::atoi(argv[4]) : -1;
    if (std::strcmp(argv[1], "wait") == 0) return Run<WaitChannel>(n, caller, server);
    if (std::strcmp(argv[1], "spin") == 0) return Run<SpinChannel>(n, caller, server);
    if (std::strcmp(argv[1], "spinwait") == 0) return Run<SpinThenSleepChannel>(n, caller, server);
    return 2;
}
