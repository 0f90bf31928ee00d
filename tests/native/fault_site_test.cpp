// Where a caught fault's instruction lies, as the host layer names it for the
// Java exception: the guard hands the filter a record whose program counter
// is the faulting instruction, on the direct and the handed-over path, and
// the host's reading of it gives the module, the offset and the export that
// holds it. Built on Linux and for both Windows ABIs.
#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <string>

#include "host/code_site.hpp"
#include "tests/native/support.hpp"

namespace velkor::test {
namespace {

using rec::Failure;

#if defined(_WIN32)
constexpr const char* kRecordingModule = "velkorrecording.dll";
constexpr const char* kLibraryModule = "velkorjava_cadcaeprep.dll";
#else
constexpr const char* kRecordingModule = "libvelkorrecording.so";
constexpr const char* kLibraryModule = "libvelkorjava_cadcaeprep.so";
#endif

struct SiteCase {
    const char* name;
    Failure failure;
    const char* export_name;  // the recording host's function, as the platform names its export
};

[[maybe_unused]] void PrintTo(const SiteCase& c, std::ostream* os) { *os << c.name; }

// MSVC exports keep their decorated names: no demangler reads them here.
constexpr const char* Export([[maybe_unused]] const char* gnu, [[maybe_unused]] const char* msvc) {
#if defined(_MSC_VER)
    return msvc;
#else
    return gnu;
#endif
}

const SiteCase kSiteCases[] = {
    {"NullWrite", Failure::NullWrite, Export("rec::WriteThroughNull()", "?WriteThroughNull@rec@@YAXXZ")},
    {"ProtectedPage", Failure::Protected,
     Export("rec::WriteToProtectedPage()", "?WriteToProtectedPage@rec@@YAXXZ")},
    {"BeyondTheFile", Failure::BusError, Export("rec::ReadBeyondTheFile()", "?ReadBeyondTheFile@rec@@YAHXZ")},
    {"IllegalInstruction", Failure::Illegal,
     Export("rec::ExecuteIllegalInstruction()", "?ExecuteIllegalInstruction@rec@@YAXXZ")},
#if !defined(__aarch64__)  // integer division by zero does not trap there
    {"DivideByZero", Failure::DivZero, Export("rec::DivideByZero()", "?DivideByZero@rec@@YAHXZ")},
#endif
};

std::string Hex(std::uintptr_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

class FaultSite : public HostTest, public ::testing::WithParamInterface<SiteCase> {};

TEST_P(FaultSite, NamesTheModuleOffsetAndExportOfTheFaultingInstructionOnBothPaths) {
    const SiteCase& c = GetParam();
    const host::CodeSite entry = host::SiteOf(rec::EntryOf(c.failure));
    EXPECT_EQ(entry.module, kRecordingModule);
    EXPECT_EQ(entry.symbol, c.export_name);
    EXPECT_EQ(entry.symbol_offset, 0u);

    for (const rec::Mode mode : {rec::Mode::Main, rec::Mode::Worker}) {
        const char* path = mode == rec::Mode::Main ? "direct" : "handed over";
        Restart();
        rec::SetMode(mode);
        rec::FailOn("BeamSectionBar[1]", 0, {c.failure, 0});
        EXPECT_EQ(Call("BeamSectionBar_impl", "w").d, 0.0) << path;
        ASSERT_EQ(rec::CountOf("HandleUnknownNativeException"), 1u) << path;

        // The faulting instruction lies inside that function.
        const host::CodeSite site = host::SiteOf(rec::LastFaultInstruction());
        EXPECT_EQ(site.module, kRecordingModule) << path;
        EXPECT_EQ(site.symbol, c.export_name) << path;
        EXPECT_GE(site.offset, entry.offset) << path;
        EXPECT_EQ(site.symbol_offset, site.offset - entry.offset) << path;
        EXPECT_EQ(host::Describe(site), std::string(kRecordingModule) + "+" + Hex(site.offset) + " (" +
                                            c.export_name + "+" + Hex(site.symbol_offset) + ")")
            << path;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FaultSite, ::testing::ValuesIn(kSiteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A fault whose instruction lies in no module (a call to where nothing is
// mapped) is said to be in none.
TEST_F(HostTest, AFaultInNoModuleIsSaidToBeInNoneOnBothPaths) {
    for (const rec::Mode mode : {rec::Mode::Main, rec::Mode::Worker}) {
        const char* path = mode == rec::Mode::Main ? "direct" : "handed over";
        Restart();
        rec::SetMode(mode);
        rec::FailOn("BeamSectionBar[1]", 0, {Failure::Nowhere, 0});
        EXPECT_EQ(Call("BeamSectionBar_impl", "w").d, 0.0) << path;
        ASSERT_EQ(rec::CountOf("HandleUnknownNativeException"), 1u) << path;
        EXPECT_EQ(rec::LastFaultInstruction(), 0x1008u) << path;
        EXPECT_EQ(host::Describe(host::SiteOf(rec::LastFaultInstruction())), "0x1008, in no module") << path;
    }
}

// An address that no module holds is said to be in none, never given a
// neighbour's name.
TEST(CodeSite, OfAnAddressInNoModuleSaysSo) {
    const auto heap = std::make_unique<int>(0);
    for (const std::uintptr_t address : {std::uintptr_t{0x1008}, reinterpret_cast<std::uintptr_t>(heap.get())}) {
        const host::CodeSite site = host::SiteOf(address);
        EXPECT_EQ(site.module, "") << Hex(address);
        EXPECT_EQ(site.symbol, "") << Hex(address);
        EXPECT_EQ(host::Describe(site), Hex(address) + ", in no module");
    }
}

// A fault in the library's own code, where no host operation runs, is placed
// all the same: the exported function holding it.
TEST(CodeSite, OfTheLibrarysOwnCodeNamesItsModuleAndExport) {
    for (const char* method : {"w", "h"}) {
        const std::string name = Find("BeamSectionBar_impl", method).Export();
        const auto entry = reinterpret_cast<std::uintptr_t>(dlsym(RTLD_DEFAULT, name.c_str()));
        ASSERT_NE(entry, 0u) << name;
        const host::CodeSite site = host::SiteOf(entry + 1);
        EXPECT_EQ(site.module, kLibraryModule) << name;
        EXPECT_EQ(site.symbol, name);
        EXPECT_EQ(site.symbol_offset, 1u) << name;
        EXPECT_EQ(site.offset, host::SiteOf(entry).offset + 1) << name;
    }
}

}  // namespace
}  // namespace velkor::test
