// The structured-exception guard under Wine, in either ABI: every fault kind
// and both kinds of C++ exception with every verdict of the host's filter,
// held texts, many faults in a row and on many threads, nesting.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/native/support.hpp"
#include "tests/windows/abi.hpp"

namespace velkor::test {
namespace {

using rec::Failure;

enum class Kind { kAccessViolation, kDivideByZero, kIllegalInstruction, kHostException, kForeignThrow };

struct Case {
    const char* name;
    Kind kind;
    const char* filter;  // the filter's line in the trace
};

[[maybe_unused]] void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The filter rebuilds a thrown exception from its record: "bad record" would
// follow the text if the record were not the one of the build's ABI.
constexpr const char* kThrownHost = "ORV_wnt_jni_exception(thrown: host failure)";
constexpr const char* kThrownForeign = "ORV_wnt_jni_exception(thrown: unknown exception)";
constexpr const char* kNotResumable = "ORV_wnt_jni_exception(EXCEPTION_NONCONTINUABLE_EXCEPTION)";

const Case kCases[] = {
    {"AccessViolation", Kind::kAccessViolation, "ORV_wnt_jni_exception(EXCEPTION_ACCESS_VIOLATION)"},
    {"DivideByZero", Kind::kDivideByZero, "ORV_wnt_jni_exception(EXCEPTION_INT_DIVIDE_BY_ZERO)"},
    {"IllegalInstruction", Kind::kIllegalInstruction, "ORV_wnt_jni_exception(EXCEPTION_ILLEGAL_INSTRUCTION)"},
    {"HostStdException", Kind::kHostException, kThrownHost},
    {"ForeignThrow", Kind::kForeignThrow, kThrownForeign},
};

bool Thrown(Kind kind) { return kind == Kind::kHostException || kind == Kind::kForeignThrow; }

// addBeamSectionBar holds a text while its operation (slot 7) runs. The host
// operation's std::runtime_error is thrown in the recording host's DLL; the
// foreign throw comes from this program, through RunAsDeferred's hook,
// inside the body of the first call.
void Arm(Kind kind) {
    const char* slot = "IdealizedBeamManager[7]";
    switch (kind) {
        // The page a negative verdict opens, so that the same fault can resume.
        case Kind::kAccessViolation: rec::FailOn(slot, 0, {Failure::Protected, 0}); break;
        case Kind::kDivideByZero: rec::FailOn(slot, 0, {Failure::DivZero, 0}); break;
        case Kind::kIllegalInstruction: rec::FailOn(slot, 0, {Failure::Illegal, 0}); break;
        case Kind::kHostException: rec::FailOn(slot, 0, {Failure::ThrowStd, 0}); break;
        case Kind::kForeignThrow:
            rec::SetMode(rec::Mode::Deferred);
            rec::OnDeferred([](const jvalue*) { throw 42; });
            break;
    }
}

jvalue AddBar(JNIEnv* env, jobject self) {
    const jvalue args[] = {{.l = rec::Obj("a1")}, {.d = 1}, {.d = 2}};
    return Find("IdealizedBeamManager_impl", "addBeamSectionBar").Call(env, self, args);
}

// The handler further out that a declined fault reaches.
__declspec(noinline) bool CallWithOuterHandler(JNIEnv* env, jobject self) {
    __try {
        AddBar(env, self);
    } __except (EXCEPTION_EXECUTE_HANDLER) {
        return true;
    }
    return false;
}

std::size_t Count(const std::vector<std::string>& trace, const std::string& line) {
    return static_cast<std::size_t>(std::count(trace.begin(), trace.end(), line));
}

class EveryKind : public HostTest, public ::testing::WithParamInterface<Case> {
protected:
    // A text is freed once whatever took the fault: by its destructor where
    // a C++ exception unwound the body, by the guard where a fault skipped it.
    void ExpectTextFreedOnce(const std::vector<std::string>& trace) {
        if (GetParam().kind != Kind::kForeignThrow) EXPECT_EQ(Count(trace, "FreeText(text(a1))"), 1u);
    }
    // No catch was left unfinished by the guard. Not the count of uncaught
    // exceptions: with a static runtime per module (GNU ABI), a throw in one
    // and a catch in another leave it off by one.
    void ExpectCleanExceptionState() { EXPECT_FALSE(std::current_exception()); }
};

TEST_P(EveryKind, ARunHandlerVerdictEndsInHandleUnknownNativeExceptionAndFreesTheTextOnce) {
    Arm(GetParam().kind);
    EXPECT_EQ(AddBar(env, self).l, nullptr);
    const auto trace = Steps();
    EXPECT_EQ(Count(trace, GetParam().filter), 1u) << ::testing::PrintToString(trace);
    ExpectTextFreedOnce(trace);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), "HandleUnknownNativeException");
    EXPECT_TRUE(rec::Pending(env));
    ExpectCleanExceptionState();
}

TEST_P(EveryKind, AContinueSearchVerdictReachesTheHandlerOutside) {
    Arm(GetParam().kind);
    rec::SetVerdict(0);
    if (Thrown(GetParam().kind)) {
        // Declined, a thrown exception goes on as itself, to the caller's catch.
        bool caught = false;
        try {
            AddBar(env, self);
        } catch (const std::runtime_error& e) {
            caught = GetParam().kind == Kind::kHostException && std::string(e.what()) == "host failure";
        } catch (int value) {
            caught = GetParam().kind == Kind::kForeignThrow && value == 42;
        }
        EXPECT_TRUE(caught);
    } else {
        EXPECT_TRUE(CallWithOuterHandler(env, self));
    }
    const auto trace = Steps();
    EXPECT_EQ(Count(trace, GetParam().filter), 1u) << ::testing::PrintToString(trace);
    ExpectTextFreedOnce(trace);
    EXPECT_EQ(Count(trace, "HandleUnknownNativeException"), 0u);
    ExpectCleanExceptionState();

    // The guard that declined is no longer the thread's innermost one.
    rec::Reset();
    self = rec::Obj("self");
    Arm(Kind::kIllegalInstruction);
    EXPECT_EQ(AddBar(env, self).l, nullptr);
    EXPECT_EQ(Steps().back(), "HandleUnknownNativeException");
}

TEST_P(EveryKind, AResumeVerdictGoesOnAfterTheFilterFixedTheCause) {
    Arm(GetParam().kind);
    rec::SetVerdict(-1);
    jvalue result = AddBar(env, self);
    const auto trace = Steps();
    EXPECT_EQ(Count(trace, GetParam().filter), 1u) << ::testing::PrintToString(trace);
    ExpectTextFreedOnce(trace);
    if (Thrown(GetParam().kind)) {
        // A thrown exception cannot resume: the handler runs for it. Where the
        // system refuses, the filter, having resumed once, hands the refusal
        // to the handler.
        EXPECT_EQ(Count(trace, kNotResumable), abi::kResumedThrowIsOfferedAgain ? 1u : 0u)
            << ::testing::PrintToString(trace);
        EXPECT_EQ(result.l, nullptr);
        EXPECT_EQ(trace.back(), "HandleUnknownNativeException");
    } else {
        EXPECT_EQ(rec::NameOf(result.l), "java(om(result))");
        EXPECT_EQ(Count(trace, "HandleUnknownNativeException"), 0u);
        EXPECT_FALSE(rec::Pending(env));
    }
    ExpectCleanExceptionState();
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using GuardUnderLoad = HostTest;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::string SlotOf(const Method& m) { return m.Iface() + "[" + std::to_string(m.slot) + "]"; }

TEST_F(GuardUnderLoad, OneHundredThousandFaultsInARowAreAllCaught) {
    constexpr int kFaults = 100000, kBlock = 1000;
    const Method& w = Find("BeamSectionBar_impl", "w");
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFaults; i += kBlock) {
        rec::Reset();
        rec::FailOn(SlotOf(w), 0, {Failure::NullWrite, 0});
        int zero = 0;
        for (int j = 0; j < kBlock; ++j) zero += w.Call(env, self).j == 0 ? 1 : 0;
        ASSERT_EQ(zero, kBlock);
        ASSERT_EQ(rec::CountOf("HandleUnknownNativeException"), static_cast<std::size_t>(kBlock));
    }
    std::printf("%d access violations caught in a row in %.2f s\n", kFaults, Seconds(start));
}

// Four kinds at once, one per method, each thread going through all four;
// the C++ exceptions are the host DLL's.
TEST_F(GuardUnderLoad, FaultsOnEightThreadsAtOnceAreAllCaught) {
    constexpr int kThreads = 8, kEach = 12500;
    const Method* methods[] = {&Find("BeamSectionBar_impl", "w"), &Find("BeamSectionBar_impl", "h"),
                               &Find("BeamSectionRod_impl", "r"), &Find("BeamSectionTube_impl", "ri")};
    const Failure kinds[] = {Failure::NullWrite, Failure::DivZero, Failure::Illegal, Failure::ThrowStd};
    for (int i = 0; i < 4; ++i) rec::FailOn(SlotOf(*methods[i]), 0, {kinds[i], 0});
    std::atomic<int> wrong{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                if (methods[(t + i) % 4]->Call(env, self).j != 0) wrong.fetch_add(1);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::printf("%d faults of four kinds on %d threads at once in %.2f s\n", kThreads * kEach, kThreads, Seconds(start));
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(rec::CountOf("HandleUnknownNativeException"), static_cast<std::size_t>(kThreads * kEach));
}

// A call made from inside another guarded call has a guard of its own: its
// fault is taken there, and the outer call goes on.
TEST_F(GuardUnderLoad, GuardsNest) {
    rec::SetMode(rec::Mode::Deferred);
    const Method& w = Find("BeamSectionBar_impl", "w");
    int inner_calls = 0;
    rec::OnDeferred([&](const jvalue*) {
        if (inner_calls++ > 0) return;
        rec::FailOn(SlotOf(w), 1, {Failure::NullWrite, 0});
        EXPECT_EQ(w.Call(rec::MainEnv(), self).j, 0);
    });
    rec::Slot("BeamSectionBar", w.slot).outputs = {2.5};
    jvalue result = w.Call(env, self);
    EXPECT_EQ(rec::CountOf("HandleUnknownNativeException"), 1u);
    EXPECT_FALSE(rec::Pending(env));
    EXPECT_EQ(result.d, 2.5);
}

}  // namespace
}  // namespace velkor::test
