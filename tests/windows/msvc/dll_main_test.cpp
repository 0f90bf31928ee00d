// The MSVC-ABI library as the Windows loader meets it: its start-up, its
// entry point for every reason, and its tables as the image holds them.
#include <windows.h>
#include <winternl.h>

#include <atomic>
#include <cctype>
#include <set>
#include <string>

#include "tests/native/support.hpp"
#include "tests/windows/load_watch.hpp"

// Referenced, so that the library is among this program's imports and its
// start-up runs while the recording host watches.
extern "C" __declspec(dllimport) jdouble JNICALL Java_velkor_cadcaeprep_BeamSectionBar_1impl_w(JNIEnv*, jobject);
jdouble(JNICALL* volatile g_imported)(JNIEnv*, jobject) = &Java_velkor_cadcaeprep_BeamSectionBar_1impl_w;

namespace velkor::test {
namespace {

HMODULE Library() { return GetModuleHandleW(L"velkorjava_cadcaeprep.dll"); }

const IMAGE_NT_HEADERS* Headers(HMODULE module) {
    const auto* image = reinterpret_cast<const unsigned char*>(module);
    return reinterpret_cast<const IMAGE_NT_HEADERS*>(image + reinterpret_cast<const IMAGE_DOS_HEADER*>(image)->e_lfanew);
}

template <class T>
const T* At(HMODULE module, DWORD rva) {
    return reinterpret_cast<const T*>(reinterpret_cast<const unsigned char*>(module) + rva);
}

const IMAGE_DATA_DIRECTORY& Directory(int entry) { return Headers(Library())->OptionalHeader.DataDirectory[entry]; }

// Without static TLS the call succeeds, and no thread's start or end calls
// into the library.
TEST(Start, OneRegistrantIsConstructedBeforeDllMainTurnsOffThreadNotifications) {
    ASSERT_NE(g_imported, nullptr);
    const LoadWatch seen = WatchedLoad();
    ASSERT_TRUE(seen.watching);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.module, Library());
    EXPECT_EQ(seen.registrants, 1);
    EXPECT_TRUE(seen.result) << "DisableThreadLibraryCalls failed";
    EXPECT_THAT(rec::RegistrantNames(), ElementsAre("libvelkorjava_cadcaeprep"));
}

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

struct Reason {
    const char* name;
    DWORD reason;
    int disables;  // DisableThreadLibraryCalls calls it makes
};

class EntryPoint : public ::testing::TestWithParam<Reason> {};

// The loader's own call, made again: through the runtime's entry point, which
// runs DllMain after its own part. Process detach last in its process, as
// ctest runs every case alone.
TEST_P(EntryPoint, AnswersTrueAndDoesNothingButForProcessAttach) {
    using Entry = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);
    const auto entry = At<unsigned char>(Library(), Headers(Library())->OptionalHeader.AddressOfEntryPoint);
    const int before = WatchedLoad().calls;
    const int registrants = rec::Registrants();
    EXPECT_TRUE(reinterpret_cast<Entry>(const_cast<unsigned char*>(entry))(Library(), GetParam().reason, nullptr));
    EXPECT_EQ(WatchedLoad().calls - before, GetParam().disables);
    if (GetParam().disables != 0) {
        EXPECT_EQ(WatchedLoad().module, Library());
        EXPECT_TRUE(WatchedLoad().result);
    }
    EXPECT_EQ(rec::Registrants(), registrants) << "the registrant is constructed once";
}

INSTANTIATE_TEST_SUITE_P(Reasons, EntryPoint,
                         ::testing::Values(Reason{"ProcessAttach", DLL_PROCESS_ATTACH, 1},
                                           Reason{"ThreadAttach", DLL_THREAD_ATTACH, 0},
                                           Reason{"ThreadDetach", DLL_THREAD_DETACH, 0},
                                           Reason{"ProcessDetach", DLL_PROCESS_DETACH, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Image, ExportsExactlyTheNativeMethods) {
    ASSERT_NE(Directory(IMAGE_DIRECTORY_ENTRY_EXPORT).Size, 0u);
    const auto* exports = At<IMAGE_EXPORT_DIRECTORY>(Library(), Directory(IMAGE_DIRECTORY_ENTRY_EXPORT).VirtualAddress);
    const auto* names = At<DWORD>(Library(), exports->AddressOfNames);
    std::set<std::string> exported;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) exported.insert(At<char>(Library(), names[i]));
    std::set<std::string> expected;
    for (const Method& m : Methods()) expected.insert(m.Export());
    EXPECT_EQ(exported, expected);
    EXPECT_EQ(exports->NumberOfNames, 76u);
}

// The host's DLLs by the MSVC names of their C++ API, and the runtime DLLs of
// an MSVC /MD build: msvcp140 for std::uncaught_exceptions only.
TEST(Image, ImportsTheHostByItsMsvcNamesAndTheRuntimeDlls) {
    std::set<std::string> imported, from_coreutils;
    for (const auto* d = At<IMAGE_IMPORT_DESCRIPTOR>(Library(), Directory(IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress);
         d->Name != 0; ++d) {
        std::string name = At<char>(Library(), d->Name);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        imported.insert(name);
        if (name != "velkorjavacoreutils.dll" && name != "msvcp140.dll") continue;
        for (const auto* thunk = At<IMAGE_THUNK_DATA>(Library(), d->OriginalFirstThunk); thunk->u1.AddressOfData != 0; ++thunk) {
            if (IMAGE_SNAP_BY_ORDINAL(thunk->u1.Ordinal)) continue;
            const char* symbol = reinterpret_cast<const char*>(
                At<IMAGE_IMPORT_BY_NAME>(Library(), static_cast<DWORD>(thunk->u1.AddressOfData))->Name);
            if (name == "msvcp140.dll") EXPECT_EQ(std::string(symbol), "?uncaught_exceptions@std@@YAHXZ");
            else from_coreutils.insert(symbol);
        }
    }
    EXPECT_EQ(imported, (std::set<std::string>{"kernel32.dll", "vcruntime140.dll", "ucrtbase.dll", "msvcp140.dll",
                                               "velkorjavacoreutils.dll", "orv.dll", "halm.dll"}));
    EXPECT_EQ(from_coreutils.count("?StartCall@ORVJni@Velkor@@SAXXZ"), 1u) << ::testing::PrintToString(from_coreutils);
    EXPECT_EQ(from_coreutils.count("?HandleUnknownNativeException@ORVJni@Velkor@@SAXPEAUJNIEnv_@@@Z"), 1u);
}

// What would keep DisableThreadLibraryCalls from working.
TEST(Image, HasNoTlsDirectory) { EXPECT_EQ(Directory(IMAGE_DIRECTORY_ENTRY_TLS).Size, 0u); }

}  // namespace
}  // namespace velkor::test
