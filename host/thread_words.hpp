// The little the main-thread hand-over needs of the operating system and the
// processor: a private wait on a 32-bit word, the CPUs worth spinning on, the
// CPU a thread runs on, a thread name, a spin.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#endif

namespace velkor::host {

// Sleep while *word holds value; both may return early, so callers loop.
void SleepWhile(std::atomic<std::uint32_t>* word, std::uint32_t value);
void SleepWhileFor(std::atomic<std::uint32_t>* word, std::uint32_t value, std::chrono::milliseconds longest);
// Wakes one sleeper on the word, if there is one.
void WakeWord(std::atomic<std::uint32_t>* word);
// The CPUs this process may run on, not those of the machine: spinning on
// fewer than counted starves the other callers and the main thread.
int UsableCpus();
// The CPU the calling thread runs on now; -1 where the system cannot say.
int CurrentCpu();
void NameThisThread(const char* name);

// The processor's hint that this thread spins.
inline void SpinPause() {
#if defined(__x86_64__) || defined(_M_X64)
    _mm_pause();
#elif defined(__aarch64__)
    __asm__ __volatile__("yield");
#endif
}

// Spins until ready() or the deadline, with a pause between looks; true when
// ready. The bench's bare ping-pong spins by the same loop.
template <class Ready>
bool SpinUntil(std::chrono::steady_clock::time_point until, Ready ready) {
    do {
        for (int i = 0; i < 16; ++i) {
            if (ready()) return true;
            SpinPause();
        }
    } while (std::chrono::steady_clock::now() < until);
    return ready();
}

}  // namespace velkor::host
