// Every call a method makes into the host or the env, made to fail in turn:
// the method stops there, frees what it holds exactly once, raises one Java
// exception and returns its zero value.
#include <set>

#include "tests/native/support.hpp"

namespace velkor::test {
namespace {

using rec::Failure;

struct Anomaly {
    const char* name;
    Failure failure;
};

const Anomaly kAnomalies[] = {{"ORVException", Failure::Throw}, {"NullWrite", Failure::NullWrite},
                              {"runtime_error", Failure::ThrowStd}};

// Runs once for each pair of a framed method and a mode, Main or Deferred. Each run sweeps all
// anomalies over all call positions, so one test case covers many failures, and `where` tells them
// apart in the output.
class EveryCallFails : public HostTest, public ::testing::WithParamInterface<std::tuple<Method, rec::Mode>> {
protected:
    const Method& m() const { return std::get<0>(GetParam()); }

    // The mode is set before Prepare() and the call. `e` has to outlive the call because the
    // argument pointer points into e.args; a method without arguments gets a null pointer.
    jvalue Once() {
        rec::SetMode(std::get<1>(GetParam()));
        Expectation e = Prepare(m());
        return m().Call(env, self, e.args.empty() ? nullptr : e.args.data());
    }
};

// What a method may still call after a failing call, to clean up and report.
bool Reporting(const std::string& name) {
    static const std::set<std::string> names = {"FreeText", "ThrowVelkException", "ORV_wnt_jni_exception",
                                                "HandleUnknownNativeException"};
    return names.count(name) != 0;
}

TEST_P(EveryCallFails, AndTheMethodStopsFreesAndRaisesOnce) {
    // Without this warm-up the clean run could contain the interface lookup while the later runs
    // don't, and index k would then name different calls in the two.
    Once();  // the interface is cached from here on
    Restart();
    Once();
    const std::vector<rec::Call> clean = rec::Calls();

    for (const Anomaly& anomaly : kAnomalies) {
        for (std::size_t k = 0; k < clean.size(); ++k) {
            Restart();
            rec::FailAt(k, {anomaly.failure, 90});
            jvalue result = Once();
            const std::vector<rec::Call> calls = rec::Calls();
            std::string where = std::string(anomaly.name) + " at call " + std::to_string(k) + " " + clean[k].text;

            ASSERT_GT(calls.size(), k) << where;
            // j is the 64-bit member of the union, so this one comparison serves object, number
            // and void results alike.
            EXPECT_EQ(result.j, 0) << where;
            for (std::size_t i = k + 1; i < calls.size(); ++i)
                EXPECT_TRUE(Reporting(calls[i].name)) << where << ": then " << calls[i].text;

            std::size_t raised = rec::CountOf("ThrowVelkException") + rec::CountOf("HandleUnknownNativeException");
            EXPECT_EQ(raised, 1u) << where;
            if (anomaly.failure == Failure::Throw) {
                EXPECT_EQ(calls.back().text, "ThrowVelkException(90)") << where;
            }

            // Keyed by the whole call text, so two different texts freed once each are not
            // mistaken for one text freed twice.
            std::map<std::string, int> frees;
            for (const rec::Call& call : calls)
                if (call.name == "FreeText") ++frees[call.text];
            for (const auto& [text, count] : frees) EXPECT_EQ(count, 1) << where << ": " << text;
            for (const rec::Call& call : calls) {
                // A ToText that failed at k produced no text, so nothing is owed for it. substr(7)
                // drops "ToText(": "ToText(a1)" leaves "a1)", which makes the key
                // "FreeText(text(a1))". A missing key reads as 0 and fails the check.
                if (call.name == "ToText" && call.index != k) {
                    EXPECT_EQ(frees["FreeText(text(" + call.text.substr(7) + ")"], 1) << where << ": not freed";
                }
            }
        }
    }
}

std::vector<Method> Framed() {
    std::vector<Method> framed;
    for (const Method& m : Methods())
        if (m.Framed()) framed.push_back(m);
    return framed;
}

INSTANTIATE_TEST_SUITE_P(Table, EveryCallFails,
                         ::testing::Combine(::testing::ValuesIn(Framed()),
                                            ::testing::Values(rec::Mode::Main, rec::Mode::Deferred)),
                         [](const auto& info) {
                             // Test names must be unique within the suite, hence interface, method
                             // and mode together.
                             const Method& m = std::get<0>(info.param);
                             return m.Iface() + "_" + m.method +
                                    (std::get<1>(info.param) == rec::Mode::Main ? "_Main" : "_Deferred");
                         });

}  // namespace
}  // namespace velkor::test
