// The MSVC-ABI library as the Windows loader meets it: its start-up, its
// entry point for every reason, and its tables as the image holds them.
#include <windows.h>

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
