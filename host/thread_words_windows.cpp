// Windows: WaitOnAddress and WakeByAddressSingle, the futex's counterparts.
#include <windows.h>

#include <bit>

#include "host/thread_words.hpp"

namespace velkor::host {

void SleepWhile(std::atomic<std::uint32_t>* word, std::uint32_t value) {
    WaitOnAddress(word, &value, sizeof value, INFINITE);
}

void SleepWhileFor(std::atomic<std::uint32_t>* word, std::uint32_t value, std::chrono::milliseconds longest) {
    const long long ms = longest.count();
    const DWORD wait = ms <= 0 ? 0 : ms >= INFINITE ? INFINITE - 1 : static_cast<DWORD>(ms);
    WaitOnAddress(word, &value, sizeof value, wait);
}

void WakeWord(std::atomic<std::uint32_t>* word) { WakeByAddressSingle(word); }

int UsableCpus() {
    DWORD_PTR process = 0, system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 1;
    return std::popcount(static_cast<unsigned long long>(process));
}

int CurrentCpu() { return static_cast<int>(GetCurrentProcessorNumber()); }

// Names are for debuggers only; an older system without the call goes on
// unnamed.
void NameThisThread(const char* name) {
    wchar_t wide[64];
    int i = 0;
    for (; name[i] != '\0' && i < 63; ++i) wide[i] = static_cast<wchar_t>(name[i]);
    wide[i] = L'\0';
    using Describe = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    if (auto describe = reinterpret_cast<Describe>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")))) {
        describe(GetCurrentThread(), wide);
    }
}

}  // namespace velkor::host
