// The built library as the loader sees it: exactly the JNI names of the method table, and the
// three host libraries as its dependencies.
#include <cstdio>
#include <set>
#include <sstream>

#include "tests/native/support.hpp"

namespace velkor::test {
namespace {

std::string Output(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
    return output;
}

TEST(Exports, AreExactlyTheNativeMethods) {
    std::string table = Output(std::string("nm -D --defined-only ") + VELKOR_LIBRARY_PATH);
    ASSERT_FALSE(table.empty()) << "nm gave nothing";
    std::set<std::string> exported;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string address, type, name;
        fields >> address >> type >> name;
        if (!name.empty()) exported.insert(name);
    }
    std::set<std::string> expected;
    for (const Method& m : Methods()) expected.insert(m.Export());
    EXPECT_EQ(exported, expected);
    EXPECT_TRUE(expected.count("Java_velkor_cadcaeprep_IBeamSectionCollection_1impl__1find_1next"));
    EXPECT_TRUE(expected.count("Java_velkor_cadcaeprep_IdealizedBeam_1impl_setXOffsetEnd"));
}

// A library of the project's own host layer among them would be missing
// on a real host.
TEST(Exports, NeedsTheThreeHostLibrariesAndOnlyTheLanguageRuntimeBesides) {
    std::istringstream lines(Output(std::string("readelf -d ") + VELKOR_LIBRARY_PATH));
    std::set<std::string> needed;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("(NEEDED)") == std::string::npos) continue;
        std::string name = line.substr(line.find('[') + 1);
        name.pop_back();
        bool runtime = false;
        for (const char* prefix : {"libstdc++.so", "libm.so", "libgcc_s.so", "libc.so", "ld-linux"})
            runtime = runtime || name.rfind(prefix, 0) == 0;
        if (!runtime) needed.insert(name);
    }
    EXPECT_THAT(needed, ::testing::UnorderedElementsAre("libvelkorjavacoreutils.so", "liborv.so", "libhalm.so"));
}

// The library's fault handler stays installed after an unload.
TEST(Exports, TheLibraryIsNeverUnmapped) {
    const std::string dynamic = Output(std::string("readelf -d ") + VELKOR_LIBRARY_PATH);
    const auto flags = dynamic.find("(FLAGS_1)");
    ASSERT_NE(flags, std::string::npos) << dynamic;
    EXPECT_NE(dynamic.substr(flags, dynamic.find('\n', flags) - flags).find("NODELETE"), std::string::npos) << dynamic;
}

}  // namespace
}  // namespace velkor::test
