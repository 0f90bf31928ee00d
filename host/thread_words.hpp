// The little the main-thread hand-over needs of the operating system: a
// private wait on a 32-bit word, the CPUs worth spinning on, the CPU a thread
// runs on, a thread name.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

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

}  // namespace velkor::host
