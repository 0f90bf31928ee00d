// Linux: a private futex per word.
#include <pthread.h>
#include <sched.h>

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>
#include <thread>

#include "host/thread_words.hpp"

namespace velkor::host {

void SleepWhile(std::atomic<std::uint32_t>* word, std::uint32_t value) {
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(word), FUTEX_WAIT | FUTEX_PRIVATE_FLAG, value, nullptr, nullptr, 0);
}

void SleepWhileFor(std::atomic<std::uint32_t>* word, std::uint32_t value, std::chrono::milliseconds longest) {
    const auto ms = longest.count();
    timespec timeout{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(word), FUTEX_WAIT | FUTEX_PRIVATE_FLAG, value, &timeout, nullptr, 0);
}

void WakeWord(std::atomic<std::uint32_t>* word) {
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(word), FUTEX_WAKE | FUTEX_PRIVATE_FLAG, 1, nullptr, nullptr, 0);
}

int UsableCpus() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return static_cast<int>(std::thread::hardware_concurrency());
    return CPU_COUNT(&set);
}

int CurrentCpu() { return sched_getcpu(); }

void NameThisThread(const char* name) { pthread_setname_np(pthread_self(), name); }

}  // namespace velkor::host
