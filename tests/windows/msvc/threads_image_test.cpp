// What only the MSVC-ABI library shows the loader: no static TLS, so no
// thread's start or end calls into it, and the host imported by the MSVC
// names of its C++ API.
#include <windows.h>
#include <winternl.h>

#include <atomic>
#include <set>
#include <string>

#include "tests/native/support.hpp"
#include "tests/windows/image.hpp"

namespace velkor::test {
namespace {

// The loader's record of a module, where it finds the entry point it calls.
LDR_DATA_TABLE_ENTRY* LoaderEntry(HMODULE module) {
    PEB_LDR_DATA* loader = NtCurrentTeb()->Peb->LdrData;
    for (LIST_ENTRY* link = loader->InLoadOrderModuleList.Flink; link != &loader->InLoadOrderModuleList; link = link->Flink) {
        auto* entry = CONTAINING_RECORD(link, LDR_DATA_TABLE_ENTRY, InLoadOrderLinks);
        if (entry->DllBase == module) return entry;
    }
    return nullptr;
}

using Entry = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);

// Counts the thread notifications the loader makes to module I.
template <int I>
struct Counted {
    static inline Entry original = nullptr;
    static inline std::atomic<int> thread_calls{0};
    static BOOL WINAPI Call(HINSTANCE module, DWORD reason, LPVOID reserved) {
        if (reason == DLL_THREAD_ATTACH || reason == DLL_THREAD_DETACH) thread_calls.fetch_add(1);
        return original(module, reason, reserved);
    }
};

template <int I>
bool Watch(HMODULE module) {
    LDR_DATA_TABLE_ENTRY* entry = LoaderEntry(module);
    if (entry == nullptr || entry->EntryPoint == nullptr) return false;
    Counted<I>::original = reinterpret_cast<Entry>(entry->EntryPoint);
    entry->EntryPoint = reinterpret_cast<void*>(&Counted<I>::Call);
    return true;
}

template <int I>
void Unwatch(HMODULE module) {
    LoaderEntry(module)->EntryPoint = reinterpret_cast<void*>(Counted<I>::original);
}

// The recording host's DLL, which turns nothing off, shows that the loader
// would call; the library is not called for a thread that starts and ends.
TEST(Start, NoThreadStartOrEndCallsIntoTheLibrary) {
    HMODULE recording = GetModuleHandleW(L"velkorrecording.dll");
    ASSERT_TRUE(Watch<0>(Library()));
    ASSERT_TRUE(Watch<1>(recording));
    HANDLE thread = CreateThread(nullptr, 0, [](void*) -> DWORD { return 0; }, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    Unwatch<0>(Library());
    Unwatch<1>(recording);
    EXPECT_EQ(Counted<1>::thread_calls.load(), 2) << "attach and detach of the recording host's DLL";
    EXPECT_EQ(Counted<0>::thread_calls.load(), 0);
}

// The host's DLLs by the MSVC names of their C++ API; of msvcp140,
// std::uncaught_exceptions only.
TEST(Image, ImportsTheHostByItsMsvcNames) {
    std::set<std::string> from_coreutils;
    ForEachImport([&](const std::string& name, const IMAGE_IMPORT_DESCRIPTOR& d) {
        if (name != "velkorjavacoreutils.dll" && name != "msvcp140.dll") return;
        for (const auto* thunk = At<IMAGE_THUNK_DATA>(Library(), d.OriginalFirstThunk); thunk->u1.AddressOfData != 0; ++thunk) {
            if (IMAGE_SNAP_BY_ORDINAL(thunk->u1.Ordinal)) continue;
            const char* symbol = reinterpret_cast<const char*>(
                At<IMAGE_IMPORT_BY_NAME>(Library(), static_cast<DWORD>(thunk->u1.AddressOfData))->Name);
            if (name == "msvcp140.dll") EXPECT_EQ(std::string(symbol), "?uncaught_exceptions@std@@YAHXZ");
            else from_coreutils.insert(symbol);
        }
    });
    EXPECT_EQ(from_coreutils.count("?StartCall@ORVJni@Velkor@@SAXXZ"), 1u) << ::testing::PrintToString(from_coreutils);
    EXPECT_EQ(from_coreutils.count("?HandleUnknownNativeException@ORVJni@Velkor@@SAXPEAUJNIEnv_@@@Z"), 1u);
}

// What would keep DisableThreadLibraryCalls from working.
TEST(Image, HasNoTlsDirectory) { EXPECT_EQ(Directory(IMAGE_DIRECTORY_ENTRY_TLS).Size, 0u); }

}  // namespace
}  // namespace velkor::test
