// The library as the Windows loader meets it, in either ABI: its start-up,
// its entry point for every reason, and its export and import tables as the
// image holds them.
#include <windows.h>

#include <set>
#include <string>

#include "tests/native/support.hpp"
#include "tests/windows/abi.hpp"
#include "tests/windows/image.hpp"
#include "tests/windows/load_watch.hpp"

// Referenced, so that the library is among this program's imports and its
// start-up runs while the recording host watches.
extern "C" __declspec(dllimport) jdouble JNICALL Java_velkor_cadcaeprep_BeamSectionBar_1impl_w(JNIEnv*, jobject);
jdouble(JNICALL* volatile g_imported)(JNIEnv*, jobject) = &Java_velkor_cadcaeprep_BeamSectionBar_1impl_w;

namespace velkor::test {
namespace {

TEST(Start, OneRegistrantIsConstructedBeforeDllMainTurnsOffThreadNotifications) {
    ASSERT_NE(g_imported, nullptr);
    const LoadWatch seen = WatchedLoad();
    ASSERT_TRUE(seen.watching);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.module, Library());
    EXPECT_EQ(seen.registrants, 1);
    EXPECT_EQ(seen.result != FALSE, abi::kThreadNotificationsTurnOff) << "what DisableThreadLibraryCalls answered";
    EXPECT_THAT(rec::RegistrantNames(), ElementsAre("libvelkorjava_cadcaeprep"));
}

struct Reason {
    const char* name;
    DWORD reason;
    int disables;  // DisableThreadLibraryCalls calls it makes
};

[[maybe_unused]] void PrintTo(const Reason& r, std::ostream* os) { *os << r.name; }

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
        EXPECT_EQ(WatchedLoad().result != FALSE, abi::kThreadNotificationsTurnOff);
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

TEST(Image, ImportsTheThreeHostLibrariesAndTheSystemOnly) {
    std::set<std::string> imported;
    ForEachImport([&](const std::string& name, const IMAGE_IMPORT_DESCRIPTOR&) { imported.insert(name); });
    std::set<std::string> expected = abi::kSystemImports;
    expected.insert({"velkorjavacoreutils.dll", "orv.dll", "halm.dll"});
    EXPECT_EQ(imported, expected);
}

}  // namespace
}  // namespace velkor::test
