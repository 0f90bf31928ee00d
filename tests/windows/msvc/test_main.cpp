// The runner of the MSVC-ABI suite (include/gtest/gtest.h): lists the tests
// as GoogleTest does, so that CTest discovers them and runs each in a
// process of its own, and runs those a filter names.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testing::internal {
namespace {

// A plain test leaves `select` null and `index` 0. Only the entries made by Expanded() carry a
// generator and the index of one of its values.
struct Registered {
    std::string suite;
    std::string name;
    Factory factory;
    void (*select)(const void*, std::size_t) = nullptr;
    const void* generator = nullptr;
    std::size_t index = 0;
};

// One request to run a fixture's patterns over `count` values. Only the generator's pointer is
// kept, so the object behind it must outlive the run; `name` and `select` get it back with an
// index below `count`.
struct Instantiation {
    std::string fixture;
    std::string prefix;
    std::size_t count;
    std::string (*name)(const void*, std::size_t);
    void (*select)(const void*, std::size_t);
    const void* generator;
};

// A function-local static is built on the first call, so registration from another file's static
// initializer finds the vector ready whatever the initialization order.
std::vector<Registered>& Tests() {
    static std::vector<Registered> tests;
    return tests;
}

std::vector<Instantiation>& Instantiations() {
    static std::vector<Instantiation> instantiations;
    return instantiations;
}

struct PatternList {
    std::string fixture;
    std::vector<Pattern> patterns;
};

std::vector<PatternList>& AllPatterns() {
    static std::vector<PatternList> all;
    return all;
}

// Running total for the whole process, never reset; main compares it before and after a test.
int g_failures = 0;

bool Matches(const char* pattern, const char* name) {
    if (*pattern == '\0') return *name == '\0';
    // A star either matches nothing or takes one character and stays: for "a*c" against "abbc" it
    // takes both b's, then gives way to "c".
    if (*pattern == '*') return Matches(pattern + 1, name) || (*name != '\0' && Matches(pattern, name + 1));
    if (*name == '\0') return false;
    return (*pattern == '?' || *pattern == *name) && Matches(pattern + 1, name + 1);
}

bool Selected(const std::string& filter, const std::string& name) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = filter.find(':', start);
        // For the last pattern `end` is npos, so `end - start` is a huge count that substr cuts
        // off at the end of the string.
        if (Matches(filter.substr(start, end - start).c_str(), name.c_str())) return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

// Runs from main, once registration is over, so an instantiation may be registered before its
// patterns. Prefix "P", fixture "F", pattern "T" and value name "0" give "P/F.T/0"; a fixture
// without patterns or a count of 0 adds nothing.
std::vector<Registered> Expanded() {
    std::vector<Registered> all = Tests();
    for (const Instantiation& in : Instantiations()) {
        for (const Pattern& pattern : Patterns(in.fixture)) {
            for (std::size_t i = 0; i < in.count; ++i) {
                all.push_back({in.prefix + "/" + in.fixture, pattern.name + "/" + in.name(in.generator, i), pattern.factory,
                               in.select, in.generator, i});
            }
        }
    }
    return all;
}

}  // namespace

std::string Show(std::string_view text) { return "\"" + std::string(text) + "\""; }
std::string Show(const char* text) { return text != nullptr ? Show(std::string_view(text)) : "null"; }
std::string Show(long long value) { return std::to_string(value); }
std::string Show(unsigned long long value) { return std::to_string(value); }
std::string Show(double value) {
    char buffer[40];
    // Seventeen significant digits tell any two different doubles apart.
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}
std::string Show(const void* pointer) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%p", pointer);
    return buffer;
}

// Assignment binds more loosely than <<, so a message streamed on the right is complete before
// this runs. It only counts and prints; control returns to the caller.
void AssertHelper::operator=(const Message& message) const {
    ++g_failures;
    std::printf("%s(%d): failure\n%s\n%s%s", file_, line_, what_.c_str(), message.str().c_str(),
                message.str().empty() ? "" : "\n");
    std::fflush(stdout);
}

void Register(std::string suite, std::string name, Factory factory) {
    Tests().push_back({std::move(suite), std::move(name), factory});
}

// Creates an empty list for an unknown fixture. The reference holds only until another new fixture
// makes the outer vector grow.
std::vector<Pattern>& Patterns(const std::string& fixture) {
    for (PatternList& list : AllPatterns())
        if (list.fixture == fixture) return list.patterns;
    AllPatterns().push_back({fixture, {}});
    return AllPatterns().back().patterns;
}

void Instantiate(std::string fixture, std::string prefix, std::size_t count, std::string (*name)(const void*, std::size_t),
                 void (*select)(const void*, std::size_t), const void* generator) {
    Instantiations().push_back({std::move(fixture), std::move(prefix), count, name, select, generator});
}

}  // namespace testing::internal

int main(int argc, char** argv) {
    using namespace testing::internal;
    std::string filter = "*";
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) list = true;
        else if (std::strncmp(argv[i], "--gtest_filter=", 15) == 0) filter = argv[i] + 15;
    }
    const std::vector<Registered> tests = Expanded();
    if (list) {
        std::string suite;
        for (const Registered& test : tests) {
            // Compares with the previous test only, so a suite whose tests are not adjacent gets
            // its heading again.
            if (test.suite != suite) std::printf("%s.\n", (suite = test.suite).c_str());
            std::printf("  %s\n", test.name.c_str());
        }
        return 0;
    }
    int passed = 0, failed = 0;
    for (const Registered& test : tests) {
        const std::string name = test.suite + "." + test.name;
        if (!Selected(filter, name)) continue;
        std::printf("[ RUN      ] %s\n", name.c_str());
        std::fflush(stdout);
        const int before = g_failures;
        // The value is selected before the factory runs, so the fixture's constructor can already
        // rely on it.
        if (test.select != nullptr) test.select(test.generator, test.index);
        testing::Test* instance = test.factory();
        instance->SetUp();
        // A failure in the constructor or SetUp skips the body, but TearDown still runs.
        if (g_failures == before) instance->TestBody();
        instance->TearDown();
        delete instance;
        // Read after the delete, so failures in TearDown or the destructor count against this
        // test.
        const bool ok = g_failures == before;
        std::printf("[ %s ] %s\n", ok ? "      OK" : " FAILED ", name.c_str());
        std::fflush(stdout);
        (ok ? passed : failed) += 1;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    // A filter that names no test is a fault of the run, not a pass.
    return failed == 0 && passed > 0 ? 0 : 1;
}
