// What every framed method shares, one row per method: the slot it calls,
// its arguments in order and bit for bit on the direct and the deferred
// path, and on a nonzero status the zero value with no output touched.
#include <cstring>

#include "tests/native/support.hpp"

namespace velkor::test {
namespace {

// Holds what the tests share. Each test calls Prepare first, because that also scripts the slot
// outputs, then Run, and compares the recorded trace with the one the Expectation builds.
class EveryMethod : public HostTest, public ::testing::WithParamInterface<Method> {
protected:
    const Method& m() const { return GetParam(); }

    jvalue Run(const Expectation& e) {
        // Must be read before the call. The call itself looks the class up, so afterwards even a
        // first call would seem cached and its lookup would be dropped from the expected trace.
        cached_ = Cached(m());
        return m().Call(env, self, e.args.empty() ? nullptr : e.args.data());
    }

    // An object is compared by its recorded name and a double by its bits, so 0.0 and -0.0 count
    // as different.
    void ExpectResult(jvalue result, const Expectation& e) {
        switch (m().result) {
            case Result::Void: break;
            case Result::Double: EXPECT_EQ(Bits(result), e.result); break;
            default: EXPECT_EQ(rec::NameOf(result.l), e.result); break;
        }
    }

    // Reads the 64-bit member whatever the result type, so a stray upper half or a -0.0 fails too.
    static void ExpectZero(jvalue result) { EXPECT_EQ(result.j, 0) << "the zero value, all bits clear"; }

    bool cached_ = false;
};

std::vector<Method> Framed() {
    std::vector<Method> framed;
    for (const Method& m : Methods())
        if (m.Framed()) framed.push_back(m);
    return framed;
}

// gtest accepts only letters, digits and underscores here, and each name must be unique.
// BeamSectionBar with method w gives BeamSectionBar_w; a method _w would give the same name, since
// its leading underscore is dropped.
std::string RowName(const ::testing::TestParamInfo<Method>& info) {
    return info.param.Iface() + "_" + (info.param.method[0] == '_' ? info.param.method + 1 : info.param.method);
}

TEST_P(EveryMethod, OnTheMainThreadCallsItsSlotWithItsArgumentsInOrder) {
    Expectation e = Prepare(m());
    jvalue result = Run(e);
    EXPECT_THAT(FoldLookups(rec::Trace()), ElementsAreArray(Expected(e.Success(), cached_)));
    ExpectResult(result, e);
    EXPECT_FALSE(rec::Pending(env));
}

TEST_P(EveryMethod, OffTheMainThreadDefersTheRawArgumentsAndReturnsTheSameBits) {
    Expectation e = Prepare(m());
    rec::SetMode(rec::Mode::Deferred);
    std::vector<jvalue> seen;
    bool null_array = false;
    rec::OnDeferred([&](const jvalue* args) {
        // The values are copied inside the hook, so the checks below do not need the array after
        // the call. Null is noted separately because an empty copy could also come from an empty
        // array.
        null_array = args == nullptr;
        if (args) seen.assign(args, args + e.args.size());
    });
    jvalue result = Run(e);

    std::vector<std::string> expected = {"RunAsDeferred(self, " + std::string(e.args.empty() ? "null" : "args") + ")"};
    for (const std::string& line : Expected(e.Success(), cached_)) expected.push_back(line);
    EXPECT_THAT(FoldLookups(rec::Trace()), ElementsAreArray(expected));
    // Stops on a mismatch: after a null array seen is empty, and the loop below would compare
    // nothing.
    ASSERT_EQ(null_array, e.args.empty());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // Only the union member that was set is compared, because the other bytes of a jvalue
        // holding a boolean carry no meaning.
        if (m().args[i] == Arg::Double) EXPECT_EQ(Bits(seen[i]), Bits(e.args[i])) << "element " << i;
        else if (m().args[i] == Arg::Flag) EXPECT_EQ(seen[i].z, e.args[i].z) << "element " << i;
        else EXPECT_EQ(seen[i].l, e.args[i].l) << "element " << i;
    }
    ExpectResult(result, e);
    std::uint64_t thunk = rec::LastThunkResult();
    if (m().result == Result::Void) EXPECT_EQ(thunk, 0u) << "a void thunk returns all bits zero";
    else EXPECT_EQ(thunk, static_cast<std::uint64_t>(result.j));

    // Everything after RunAsDeferred ran in the re-entered call, on its env.
    for (const rec::Call& call : rec::Calls()) {
        // StartCall and the slots are recorded with a null environment, so they have none to
        // compare.
        if (call.name == "isInMainThread" || call.env == nullptr) continue;
        if (call.name == "RunAsDeferred") EXPECT_EQ(call.env, rec::CallerEnv());
        else EXPECT_EQ(call.env, rec::MainEnv()) << call.text;
    }
}

TEST_P(EveryMethod, OnANonzeroStatusReturnsTheZeroValueAndTouchesNoOutput) {
    Expectation e = Prepare(m());
    rec::SlotScript& script = rec::Slot(m().Iface(), m().slot);
    script.status = -17;
    // The fake slot now writes its outputs despite the -17, so a method that converted one would
    // add a trace line or return something nonzero.
    script.write_on_failure = true;
    jvalue result = Run(e);
    EXPECT_THAT(FoldLookups(rec::Trace()), ElementsAreArray(Expected(e.Failure(-17), cached_)));
    ExpectZero(result);
}

TEST_P(EveryMethod, AnORVExceptionFromTheOperationEndsInThrowVelkExceptionAndTheZeroValue) {
    Expectation e = Prepare(m());
    // The key has the form that SlotName gives a fake slot, such as BeamSectionBar[3] for slot 3.
    rec::ThrowOn(m().Iface() + "[" + std::to_string(m().slot) + "]", 1, 31);
    jvalue result = Run(e);
    EXPECT_THAT(FoldLookups(rec::Trace()), ElementsAreArray(Expected(e.Raised(31), cached_)));
    ExpectZero(result);
}

TEST_P(EveryMethod, FromARealSecondThreadRunsAllHostWorkOnTheHostThread) {
    Expectation e = Prepare(m());
    rec::SetMode(rec::Mode::Worker);
    jvalue result = Run(e);
    ExpectResult(result, e);
    std::vector<rec::Call> calls = rec::Calls();
    // With no recorded call the loop would pass without checking anything.
    ASSERT_FALSE(calls.empty());
    for (const rec::Call& call : calls) {
        if (call.name == "RunAsDeferred") {
            EXPECT_FALSE(call.on_host_thread);
        } else if (call.name != "isInMainThread") {
            EXPECT_TRUE(call.on_host_thread) << call.text;
        }
    }
    // One of each shows that the re-entered call did not defer again and that the worker started
    // no call of its own.
    EXPECT_EQ(rec::CountOf("RunAsDeferred"), 1u);
    EXPECT_EQ(rec::CountOf("StartCall"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, EveryMethod, ::testing::ValuesIn(Framed()), RowName);

}  // namespace
}  // namespace velkor::test
