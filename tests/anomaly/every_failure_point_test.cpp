// Every call a method makes into the host or the env, made to fail in turn,
// in every way that call can fail; the outcome is checked against what the
// library promises: where the method stops, what it still calls after that,
// which texts it frees, which Java exception is left and what it returns.
//
// A first call of a class looks its interface up and checks it, so the loop
// runs in a process where the class was never looked up: first the points up
// to the unique-ID check, each of which must leave the cache empty, then
// every point of a call that finds the interface cached.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "bridge/registry.hpp"
#include "tests/native/own_process.hpp"
#include "tests/native/support.hpp"

namespace velkor::test {
namespace {

using rec::Action;
using rec::Call;
using rec::Failure;

constexpr int kThrown = 61;  // code of an injected ORVException
constexpr int kStatus = 73;  // status of an operation or of the check; ID reported by slot 0
constexpr int kSecond = 62;  // code of a second ORVException, raised while the first failure is handled

// How a call can fail, and whether the library then goes on as after a
// clean call (a value it passes on untested, an exception it leaves alone).
struct Way {
    const char* name;
    Action action;
    bool flows_on;
};

const Way kOrvException{"ORVException", {Failure::Throw, kThrown}, false};
const Way kFault{"null write", {Failure::NullWrite, 0}, false};
const Way kStdException{"std::runtime_error", {Failure::ThrowStd, 0}, false};
const Way kStatusWay{"status", {Failure::Status, kStatus}, false};
const Way kNullEnds{"null", {Failure::Null, 0}, false};
const Way kNullFlows{"null", {Failure::Null, 0}, true};
const Way kPendingEnds{"pending exception", {Failure::Pending, 0}, false};
const Way kPendingFlows{"pending exception", {Failure::Pending, 0}, true};

const std::set<std::string> kHostServices = {
    "isInMainThread", "StartCall", "RunAsDeferred", "ThrowVelkException", "HandleUnknownNativeException",
    "GetOMTaggedObjectOfObject", "GetTagOfObject", "GetRemotingProtocol", "GetObjectOfTag",
    "GetObjectOfOMTaggedObject", "ToText", "ToString", "FreeText", "ToEnum", "GetEnumValue",
    "GetDoubleStructElem", "SetDoubleStructElem", "CycleOverIterator", "GetJournalledInterface",
    "GetUnjournalledInterface", "CheckUniqueID"};
// Pointers handed on untested: a null is only a value.
const std::set<std::string> kNullFlowsOn = {"ToText", "ToString", "ToEnum", "GetOMTaggedObjectOfObject",
                                            "GetRemotingProtocol", "GetObjectOfTag", "GetObjectOfOMTaggedObject"};
// Calls followed by ExceptionCheck.
const std::set<std::string> kChecked = {"GetObjectOfTag", "GetObjectOfOMTaggedObject", "GetDoubleStructElem",
                                        "SetDoubleStructElem"};
// Calls whose pending exception the library leaves for the Java caller.
const std::set<std::string> kPendingLeft = {"ToString", "CycleOverIterator"};
// JNI calls that fail by a null result with their exception pending.
const std::set<std::string> kJniLookups = {"FindClass", "GetMethodID", "NewObject", "GetFieldID"};
const std::set<std::string> kJniOther = {"SetObjectField", "SetBooleanField", "ExceptionCheck"};

bool IsSlot(const std::string& name) { return !name.empty() && name.back() == ']'; }

int SlotIndex(const std::string& name) { return std::stoi(name.substr(name.rfind('[') + 1)); }

// The text between the outer parentheses of a trace line.
std::string Inner(const std::string& text) {
    auto open = text.find('(');
    return text.substr(open + 1, text.rfind(')') - open - 1);
}

std::string OperationOf(const Method& m) { return m.Iface() + "[" + std::to_string(m.slot) + "]"; }

// Every way the call can fail. Host services, the lookup and the slots can
// raise a bridge exception, fault or throw; a JNI function fails by its null
// result, and a fault may strike anywhere. A throw at a JNI call stands for
// the body's own code throwing between host calls: the frame's one catch
// must take it there too.
std::vector<Way> WaysFor(const Call& call, const Method& m) {
    const std::string& name = call.name;
    if (kJniLookups.count(name)) return {kNullEnds, kFault, kOrvException, kStdException};
    if (kJniOther.count(name)) return {kFault, kOrvException, kStdException};
    if (!kHostServices.count(name) && !IsSlot(name)) {
        ADD_FAILURE() << "a call the loop does not know: " << call.text;
        return {};
    }
    std::vector<Way> ways = {kOrvException, kFault, kStdException};
    if (kNullFlowsOn.count(name)) ways.push_back(kNullFlows);
    if (name == "GetJournalledInterface") ways.push_back(kNullEnds);
    if (kChecked.count(name)) ways.push_back(kPendingEnds);
    if (kPendingLeft.count(name)) ways.push_back(kPendingFlows);
    // A collection's slot 1 gives its iterator, not a status.
    if (name == "CheckUniqueID" || (IsSlot(name) && (SlotIndex(name) == 0 || m.Framed()))) ways.push_back(kStatusWay);
    return ways;
}

// A line of an expected trace; an empty text accepts any arguments.
struct Line {
    std::string name;
    std::string text;
};

Line Free(const std::string& text) { return {"FreeText", "FreeText(" + text + ")"}; }
Line Raise(int code) { return {"ThrowVelkException", "ThrowVelkException(" + std::to_string(code) + ")"}; }
const Line kHandled{"HandleUnknownNativeException", "HandleUnknownNativeException"};

// The texts the method holds when call k is made: made by ToText or by an
// earlier operation, not yet handed to FreeText (the call at k included).
std::vector<std::string> HeldAt(const std::vector<Call>& calls, std::size_t k, const Method& m) {
    std::vector<std::string> held;
    for (std::size_t i = 0; i <= k && i < calls.size(); ++i) {
        const Call& call = calls[i];
        if (call.name == "FreeText") {
            std::erase(held, Inner(call.text));
        } else if (i < k && call.name == "ToText") {
            held.push_back("text(" + Inner(call.text) + ")");
        } else if (i < k && m.result == Result::String && call.name == OperationOf(m)) {
            held.push_back("host text");
        }
    }
    return held;
}

// What follows call k when it fails in a way that ends the method. Held
// texts are freed by their owners as a thrown exception unwinds, before the
// bridge exception is raised; after a status or a Java-side failure when the
// body returns; and by the guard after a fault, which skips destructors.
std::vector<Line> Ending(const Way& way, const Call& at, const std::vector<std::string>& held) {
    std::vector<Line> frees;
    for (auto text = held.rbegin(); text != held.rend(); ++text) frees.push_back(Free(*text));
    std::vector<Line> lines;
    auto append = [&](const std::vector<Line>& more) { lines.insert(lines.end(), more.begin(), more.end()); };
    switch (way.action.failure) {
        case Failure::Throw:
            append(frees);
            lines.push_back(Raise(way.action.code));
            break;
        case Failure::NullWrite:
            lines.push_back({"ORV_wnt_jni_exception", "ORV_wnt_jni_exception(SIGSEGV)"});
            append(frees);
            lines.push_back(kHandled);
            break;
        case Failure::ThrowStd:
            append(frees);
            lines.push_back({"ORV_wnt_jni_exception", "ORV_wnt_jni_exception(thrown: host failure)"});
            lines.push_back(kHandled);
            break;
        case Failure::Status:
            if (IsSlot(at.name) && SlotIndex(at.name) == 0) {
                lines.push_back({"CheckUniqueID", ""});
                lines.push_back(Raise(rec::CheckFailureStatus()));
            } else {
                lines.push_back(Raise(way.action.code));
            }
            append(frees);
            break;
        case Failure::Null:
            if (at.name == "GetJournalledInterface") lines.push_back(Raise(bridge::kInterfaceNotPublished));
            append(frees);
            break;
        case Failure::Pending:
            lines.push_back({"ExceptionCheck", "ExceptionCheck"});
            append(frees);
            break;
        default: ADD_FAILURE() << "no ending for " << way.name;
    }
    return lines;
}

// Whether the ending raises a Java exception of the library's own; the other
// endings leave the one the failing call left.
bool Raises(const Way& way, const Call& at) {
    if (way.flows_on) return false;
    if (way.action.failure == Failure::Pending) return false;
    if (way.action.failure == Failure::Null) return at.name == "GetJournalledInterface";
    return true;
}

std::string Show(const rec::Call& call) { return std::to_string(call.index) + " " + call.text; }

std::vector<std::string> Names(const std::vector<Call>& calls) {
    std::vector<std::string> names;
    for (const Call& call : calls) names.push_back(call.name);
    return names;
}

std::string Dump(const std::vector<Call>& calls) {
    std::string text;
    for (const Call& call : calls) text += "\n    " + Show(call);
    return text;
}

struct Outcome {
    jvalue result;
    std::string shown;  // the result by name, readable after the host is reset
    std::vector<Call> calls;
    bool escaped = false;  // an exception left the exported function
};

struct Injection {
    std::size_t index;
    Action action;
};

class EveryFailurePoint : public HostTest, public ::testing::WithParamInterface<std::tuple<Method, rec::Mode>> {
protected:
    const Method& m() const { return std::get<0>(GetParam()); }
    rec::Mode mode() const { return std::get<1>(GetParam()); }

    Outcome Try(const std::vector<Injection>& injections, const char* fail_on = nullptr) {
        Restart();
        rec::SetMode(mode());
        const Expectation e = Prepare(m());
        for (const Injection& injection : injections) rec::FailAt(injection.index, injection.action);
        if (fail_on) rec::FailOn(fail_on, 1, {Failure::Status, kStatus});
        Outcome run;
        try {
            run.result = m().Call(env, self, e.args.empty() ? nullptr : e.args.data());
        } catch (...) {
            run.result.j = 0;
            run.escaped = true;
        }
        run.shown = Shown(run.result);
        run.calls = rec::Calls();
        return run;
    }

    std::string Shown(jvalue result) const {
        switch (m().result) {
            case Result::Void: return result.j == 0 ? "" : "nonzero bits from a void method";
            case Result::Double: return Bits(result);
            default: return rec::NameOf(result.l);
        }
    }

    // The env of the body that made call k: on the host thread, off the
    // caller's thread, the thunk's env.
    JNIEnv* EnvOf(const rec::Call& call) const {
        return mode() != rec::Mode::Main && call.on_host_thread ? rec::MainEnv() : rec::CallerEnv();
    }

    // What a call that failed at k alone must go on to do.
    std::vector<Line> Expected(const std::vector<rec::Call>& clean, std::size_t k, const Way& way) const {
        if (!way.flows_on) return Ending(way, clean[k], HeldAt(clean, k, m()));
        std::vector<Line> lines;
        for (std::size_t i = k + 1; i < clean.size(); ++i) lines.push_back({clean[i].name, ""});
        return lines;
    }

    // Checks one failure point: call k of the clean trace failed as way says,
    // and the run went on with expected; raised counts the calls of
    // ThrowVelkException and HandleUnknownNativeException in it.
    void Check(const std::vector<rec::Call>& clean, const Outcome& clean_run, std::size_t k, const Way& way,
               const Outcome& run, const std::vector<Line>& expected, std::size_t raised, const char* then = "") {
        const rec::Call& at = clean[k];
        SCOPED_TRACE(way.name + std::string(" at call ") + Show(at) + then);
        const bool had_failure = HasFailure();
        const std::vector<rec::Call>& calls = run.calls;
        ++(*then ? second_points_ : points_);

        EXPECT_FALSE(run.escaped) << "an exception left the exported function";
        ASSERT_GT(calls.size(), k);
        for (std::size_t i = 0; i <= k; ++i) ASSERT_EQ(calls[i].name, clean[i].name) << "at " << i;

        std::vector<rec::Call> tail(calls.begin() + static_cast<std::ptrdiff_t>(k) + 1, calls.end());
        EXPECT_EQ(tail.size(), expected.size());
        for (std::size_t i = 0; i < std::min(tail.size(), expected.size()); ++i) {
            EXPECT_EQ(tail[i].name, expected[i].name) << "after the failure, call " << i;
            if (!expected[i].text.empty()) {
                EXPECT_EQ(tail[i].text, expected[i].text);
            }
            if (tail[i].name == "ThrowVelkException" || tail[i].name == "HandleUnknownNativeException") {
                EXPECT_EQ(tail[i].env, EnvOf(at)) << "raised with the env of the failing body";
            }
        }

        // Every text made is freed exactly once, whatever the way out.
        std::multiset<std::string> made, freed;
        for (const rec::Call& call : calls) {
            if (call.name == "ToText" && call.index != k) made.insert("text(" + Inner(call.text) + ")");
            if (call.name == OperationOf(m()) && m().result == Result::String && call.index != k)
                made.insert("host text");
            if (call.name == "FreeText") freed.insert(Inner(call.text));
        }
        // A null from ToText is a value: its owner hands it to FreeText like any other.
        if (way.flows_on && at.name == "ToText") made.insert("null");
        EXPECT_EQ(freed, made) << "texts freed, against texts made";

        // One Java exception at the end: the library's, or the failing call's.
        EXPECT_EQ(rec::CountOf("ThrowVelkException") + rec::CountOf("HandleUnknownNativeException"), raised)
            << "Java exceptions raised by the library";
        const bool leaves_one = !way.flows_on || way.action.failure == Failure::Pending;
        JNIEnv* other = EnvOf(at) == rec::CallerEnv() ? rec::MainEnv() : rec::CallerEnv();
        EXPECT_EQ(rec::Pending(EnvOf(at)), leaves_one) << "a Java exception pending";
        EXPECT_FALSE(rec::Pending(other)) << "a Java exception pending on the other env";

        if (!way.flows_on) {
            EXPECT_EQ(run.result.j, 0) << "the zero value, all bits clear";
        } else if (way.action.failure == Failure::Null) {
            if (run.result.j != 0) {
                EXPECT_EQ(run.shown, clean_run.shown);
            }
        } else {
            EXPECT_EQ(run.shown, clean_run.shown) << "the result of a clean call";
        }

        if (!had_failure && HasFailure()) ADD_FAILURE() << "trace of the failing run:" << Dump(calls);
    }

    // Call k fails alone.
    void CheckPoint(const std::vector<rec::Call>& clean, const Outcome& clean_run, std::size_t k, const Way& way) {
        Check(clean, clean_run, k, way, Try({{k, way.action}}), Expected(clean, k, way),
              Raises(way, clean[k]) ? 1 : 0);
        if (!way.flows_on) CheckFailingCleanUp(clean, clean_run, k, way);
    }

    // A step of handling the failure fails too. A FreeText raising while the
    // body unwinds, or raising or faulting while the guard cleans up after a
    // fault, is dropped, and the first failure is reported. A
    // ThrowVelkException of a status or of a missing interface is caught like
    // any bridge exception: held texts are freed, then its code is raised.
    // One raised by the catch itself leaves the body, and the guard takes it.
    void CheckFailingCleanUp(const std::vector<rec::Call>& clean, const Outcome& clean_run, std::size_t k,
                             const Way& way) {
        const std::vector<Line> ending = Expected(clean, k, way);
        const Failure f = way.action.failure;
        auto first_of = [&](const char* name) {
            std::size_t i = 0;
            while (i < ending.size() && ending[i].name != name) ++i;
            return i;
        };
        auto second_at = [&](std::size_t i) { return Try({{k, way.action}, {k + 1 + i, {Failure::Throw, kSecond}}}); };

        const std::size_t free = first_of("FreeText");
        if (free < ending.size() && (f == Failure::Throw || f == Failure::ThrowStd || f == Failure::NullWrite))
            Check(clean, clean_run, k, way, second_at(free), ending, 1, ", then FreeText raising");
        // The guard stays armed while it frees what a fault left held.
        if (free < ending.size() && f == Failure::NullWrite) {
            std::vector<Line> expected(ending.begin(), ending.begin() + static_cast<std::ptrdiff_t>(free) + 1);
            expected.push_back(ending.front());
            expected.insert(expected.end(), ending.begin() + static_cast<std::ptrdiff_t>(free) + 1, ending.end());
            Outcome run = Try({{k, way.action}, {k + 1 + free, way.action}});
            Check(clean, clean_run, k, way, run, expected, 1, ", then FreeText faulting");
        }

        const std::size_t raise = first_of("ThrowVelkException");
        if (raise == ending.size()) return;
        std::vector<Line> expected(ending.begin(), ending.begin() + static_cast<std::ptrdiff_t>(raise) + 1);
        if (f == Failure::Throw) {
            expected.push_back({"ORV_wnt_jni_exception", "ORV_wnt_jni_exception(thrown: unknown exception)"});
            expected.push_back(kHandled);
        } else {
            for (const std::string& text : HeldAt(clean, k, m())) expected.push_back(Free(text));
            expected.push_back(Raise(kSecond));
        }
        Check(clean, clean_run, k, way, second_at(raise), expected, 2, ", then ThrowVelkException raising");
    }

    std::size_t points_ = 0;
    std::size_t second_points_ = 0;  // with a failing clean-up as well
};

TEST_P(EveryFailurePoint, EndsAsPromised) {
    if (RanInAProcessOfItsOwn(Cached(m()))) return;

    // A first call that fails its unique-ID check shows the calls up to the
    // check and leaves the cache empty.
    const Outcome first = Try({}, "CheckUniqueID");
    std::size_t check = 0;
    while (check < first.calls.size() && first.calls[check].name != "CheckUniqueID") ++check;
    ASSERT_LT(check, first.calls.size()) << "no unique-ID check on a first call:" << Dump(first.calls);
    const std::vector<rec::Call> prefix(first.calls.begin(),
                                        first.calls.begin() + static_cast<std::ptrdiff_t>(check) + 1);

    // Up to the check, only the ways that end the call: a call that went on
    // would fill the cache. The next call must look up again every time.
    for (std::size_t k = 0; k < prefix.size(); ++k) {
        for (const Way& way : WaysFor(prefix[k], m())) {
            if (way.flows_on) continue;
            CheckPoint(prefix, first, k, way);
        }
    }

    const Outcome uncached = Try({});
    ASSERT_GE(uncached.calls.size(), prefix.size());
    for (std::size_t i = 0; i < prefix.size(); ++i)
        ASSERT_EQ(uncached.calls[i].name, prefix[i].name)
            << "a failed first call filled the cache:" << Dump(uncached.calls);
    EXPECT_EQ(rec::CountOf("ThrowVelkException") + rec::CountOf("HandleUnknownNativeException"), 0u);

    const Outcome clean = Try({});
    EXPECT_EQ(rec::CountOf("GetJournalledInterface"), 0u) << "looked up again after a passed check";
    std::vector<std::string> without_lookup = Names(uncached.calls);
    std::erase(without_lookup, "GetJournalledInterface");
    std::erase(without_lookup, m().Iface() + "[0]");
    std::erase(without_lookup, "CheckUniqueID");
    EXPECT_EQ(Names(clean.calls), without_lookup);

    for (std::size_t k = 0; k < clean.calls.size(); ++k) {
        for (const Way& way : WaysFor(clean.calls[k], m())) CheckPoint(clean.calls, clean, k, way);
    }

    // No failure changed the cached interface.
    EXPECT_EQ(Names(Try({}).calls), Names(clean.calls));

    RecordProperty("failure_points", static_cast<int>(points_));
    RecordProperty("failing_clean_ups", static_cast<int>(second_points_));
    std::printf("[ anomaly  ] %s.%s: %zu calls on a first call, %zu on a cached one, %zu failure points, "
                "%zu with a failing clean-up\n",
                m().cls, m().method, uncached.calls.size(), clean.calls.size(), points_, second_points_);
}

std::string ModeName(rec::Mode mode) {
    switch (mode) {
        case rec::Mode::Main: return "Main";
        case rec::Mode::Deferred: return "Deferred";
        case rec::Mode::Worker: return "Worker";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Table, EveryFailurePoint,
                         ::testing::Combine(::testing::ValuesIn(Methods()),
                                            ::testing::Values(rec::Mode::Main, rec::Mode::Deferred, rec::Mode::Worker)),
                         [](const auto& info) {
                             const Method& m = std::get<0>(info.param);
                             std::string method = m.method[0] == '_' ? m.method + 1 : m.method;
                             return m.Iface() + "_" + method + "_" + ModeName(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace velkor::test
