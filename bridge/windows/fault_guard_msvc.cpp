// Windows in the MSVC ABI: the guard is a structured-exception handler whose
// filter is the host's, its verdict used as it is (run the handler, continue
// the search, resume).
//
// Here every C++ exception is a structured exception (0xE06D7363, with the
// object and its type among its four parameters): one that leaves the body
// other than the bridge's own, which the body catches itself, reaches the
// host's filter as it was thrown, and one the filter declines goes on to the
// caller's own catch. A fault skips the destructors between it and the
// guard, so the guard keeps the body's texts. clang does not cover a fault
// written directly inside __try: the body is a function of its own.
#include "bridge/fault_guard.hpp"

#include <windows.h>

#include <atomic>
#include <exception>

#include "bridge/held_texts.hpp"
#include "bridge/windows/guard_steps.hpp"
#include "velkor/compiler.hpp"

namespace velkor::bridge {
namespace {

struct GuardRecord {
    GuardRecord* outer;
    detail::HeldTexts texts;
    // Where a text that could not be registered is held.
    TEXT_s* spare_text;
};

// No thread_local in this DLL: with static TLS DisableThreadLibraryCalls
// fails and every thread's start and end would call into it. The slots are
// taken while the library loads, before any method can run.
const DWORD g_innermost = TlsAlloc();

void WINAPI FreeSpare(void* spare) {
    if (spare != nullptr) HeapFree(GetProcessHeap(), 0, spare);
}
// A text held outside every guard, which no fault frees: a slot of its
// thread's own, freed when the thread ends by FreeSpare, which must then
// still be mapped: the first such slot pins the library.
const DWORD g_unguarded = FlsAlloc(&FreeSpare);
TEXT_s* g_no_slot_left = nullptr;
// Not a function-local static: its guard would need static TLS.
std::atomic<bool> g_pinned{false};

bool PinLibrary() {
    if (g_pinned.load(std::memory_order_acquire)) return true;
    HMODULE self = nullptr;
    const bool pinned = GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                                           reinterpret_cast<LPCWSTR>(&FreeSpare), &self) != 0;
    g_pinned.store(pinned, std::memory_order_release);
    return pinned;
}

GuardRecord* Innermost() { return static_cast<GuardRecord*>(TlsGetValue(g_innermost)); }
void SetInnermost(GuardRecord* guard) { TlsSetValue(g_innermost, guard); }

TEXT_s** UnguardedSlot() {
    auto* slot = static_cast<TEXT_s**>(FlsGetValue(g_unguarded));
    if (slot != nullptr) return slot;
    slot = static_cast<TEXT_s**>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(TEXT_s*)));
    if (!PinLibrary() || slot == nullptr || !FlsSetValue(g_unguarded, slot)) {
        FreeSpare(slot);
        // Written and never read: any slot will do for a text nothing frees.
        return &g_no_slot_left;
    }
    return slot;
}

VELKOR_NO_INLINE void RunBody(GuardedCall call, void* context) { call(context); }

// True when the body completed. The code is read in the filter expression:
// under Wine, GetExceptionCode() inside the handler block reads 0. A fault
// declined here and taken by a handler further out unwinds this frame: the
// body's texts are freed then, since nothing else will.
VELKOR_NO_INLINE bool Protected(GuardRecord* guard, GuardedCall call, void* context) {
    bool completed = false;
    __try {
        __try {
            RunBody(call, context);
            completed = true;
        } __except (ORV_wnt_jni_exception(static_cast<int>(GetExceptionCode()), GetExceptionInformation())) {
        }
    } __finally {
        if (AbnormalTermination()) {
            detail::FreeHeldTexts(guard->texts);
            SetInnermost(guard->outer);
        }
    }
    return completed;
}

}  // namespace

bool RunGuarded(JNIEnv* env, GuardedCall call, void* context) {
    GuardRecord guard{Innermost(), {}, nullptr};
    SetInnermost(&guard);
    const bool completed = Protected(&guard, call, context);
    if (!completed) detail::FreeHeldTexts(guard.texts);
    SetInnermost(guard.outer);
    if (!completed) detail::RaiseFault(env);
    return completed;
}

TextHold HoldText(TEXT_s* text) {
    GuardRecord* guard = Innermost();
    TextSlot slot = guard != nullptr ? guard->texts.Hold(text, &guard->spare_text) : UnguardedSlot();
    return {slot, std::uncaught_exceptions()};
}

void UnholdText(TextSlot slot) { detail::HeldTexts::Unhold(slot); }

}  // namespace velkor::bridge
