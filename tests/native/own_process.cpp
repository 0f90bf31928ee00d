/*
 * Runs the current gtest test again in a fresh process when its class was already looked up here,
 * and turns that process's outcome into expectations of this one. The child is this same
 * executable, filtered to one test and marked by an environment variable so that it cannot start a
 * further child. Exit status and JSON report are both checked, because a filter that matches
 * nothing can still exit with 0. On true the caller must return without running its own body.
 */
#include "tests/native/own_process.hpp"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace velkor::test {
namespace {

// Set in a process started for one test: it must not start another.
constexpr const char* kAlone = "VELKOR_TEST_ALONE";

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

bool RanInAProcessOfItsOwn(bool looked_up) {
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test.test_suite_name()) + "." + test.name();
    if (!looked_up) return false;
    if (std::getenv(kAlone)) {
        ADD_FAILURE() << name << ": its class was looked up before it ran, in a process started for it alone";
        return true;
    }

    // gtest writes its JSON report when the run is over: a crash leaves none,
    // and a filter that matched nothing or a skip shows there.
    const std::string report = ::testing::TempDir() + "velkor-alone-" + std::to_string(getpid()) + ".json";
    // A report left by an earlier process with the same id could otherwise pass for this child's.
    std::remove(report.c_str());
    std::vector<std::string> args = {"/proc/self/exe", "--gtest_filter=" + name, "--gtest_output=json:" + report,
                                     "--gtest_brief=1"};
    std::vector<std::string> env = {std::string(kAlone) + "=1"};
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    // Pointers are taken only once both string vectors are complete, since growing a vector moves
    // its strings and would leave earlier pointers dangling.
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    // Flushing first keeps this process's buffered output ahead of what the child prints to the
    // same stream.
    std::fflush(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data());
    if (spawned != 0) {
        ADD_FAILURE() << name << ": could not start a process of its own, error " << spawned;
        return true;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {}
    // A missing report reads as an empty string, so both searches below fail.
    const std::string json = Slurp(report);
    std::remove(report.c_str());

    const bool exited_cleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(exited_cleanly) << name << " in a process of its own: " << (WIFSIGNALED(status) ? "killed by signal " : "exit status ")
        << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    // The line break and two-space indent tie the match to the totals of the whole run, not to the
    // deeper indented counts of a suite.
    EXPECT_NE(json.find("\n  \"tests\": 1,\n  \"failures\": 0,\n  \"disabled\": 0,\n  \"errors\": 0,"),
              std::string::npos)
        << name << " did not run alone and pass in a process of its own:\n" << json;
    // A skipped test also counts as one test with no failures; only its result field tells it
    // apart.
    EXPECT_NE(json.find("\"result\": \"COMPLETED\""), std::string::npos)
        << name << " did not complete in a process of its own:\n" << json;
    return true;
}

}  // namespace velkor::test
