// The frame, the interface registry and the fault guard, shown on the bar
// section and a few methods that hold a text.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <stdexcept>

#include "tests/native/support.hpp"
#include "velkor/contract/sections.hpp"

namespace velkor::test {
namespace {

using velkor::contract::BeamSectionBar;
using velkor::contract::BeamSectionRod;
using rec::Failure;

// Looks the symbol up as the dynamic linker binds it for the whole process, then asks which loaded
// object holds that address. A name that resolves nowhere gives "unresolved", so a comparison
// fails with readable text instead of a null file name.
std::string LibraryOf(const char* symbol) {
    void* address = dlsym(RTLD_DEFAULT, symbol);
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0) return "unresolved";
    return info.dli_fname;
}

// Resolves links and relative parts so that two spellings of one file compare equal. If realpath
// fails, the path comes back as given, which keeps "unresolved" visible in a failed comparison.
std::string RealPath(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? buffer : path;
}

// An empty fixture that only gives these tests a suite name of their own. The setup comes from
// HostTest.
class Frame : public HostTest {};

TEST_F(Frame, TheShippedLibraryRunsAgainstTheRecordingHost) {
    const std::string recording = RealPath(VELKOR_RECORDING_DIR);
    // On the expected side only the directory is resolved and the file name is appended, so the
    // recording libraries must be real files under these names, not links to files named
    // otherwise.
    EXPECT_EQ(RealPath(LibraryOf("_ZN6Velkor6ORVJni9StartCallEv")), recording + "/libvelkorjavacoreutils.so");
    EXPECT_EQ(RealPath(LibraryOf("_ZN3ORV16ClassInitializer22GetJournalledInterfaceEPKc")), recording + "/liborv.so");
    EXPECT_EQ(RealPath(LibraryOf("_ZN6System4L10N17LibraryRegistrantC1EPKc")), recording + "/libhalm.so");
    EXPECT_EQ(RealPath(LibraryOf("Java_velkor_cadcaeprep_BeamSectionBar_1impl_w")), RealPath(VELKOR_LIBRARY_PATH));

    // The addresses show where symbols resolve. This call shows that the library's own calls
    // arrive there too.
    Call("BeamSectionBar_impl", "w");
    EXPECT_EQ(rec::CountOf("StartCall"), 1u);
    EXPECT_EQ(rec::CountOf("BeamSectionBar[1]"), 1u);
}

// Taken while the executable is initialised, after the library was loaded
// and before any test ran.
const bool kNoCallAtLoad = !rec::AnyCallEver();

TEST_F(Frame, LoadingConstructsOneRegistrantWithTheModuleNameAndDoesNothingElse) {
    EXPECT_THAT(rec::RegistrantNames(), ElementsAre("libvelkorjava_cadcaeprep"));
    EXPECT_TRUE(kNoCallAtLoad);
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "JNI_OnLoad"), nullptr);
}

// ---- doubles ------------------------------------------------------------------

class BarDoubles : public HostTest, public ::testing::WithParamInterface<std::tuple<std::uint64_t, rec::Mode>> {};

// Copies the bytes rather than converting the number, so a NaN keeps its payload and -0.0 its
// sign.
double FromBits(std::uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// The call to h tests the way back, from the host's output to the result. The call to edit tests
// the way in, from the arguments to the host. Bits are compared because a NaN equals nothing,
// itself included, and -0.0 == 0.0 would hide a lost sign.
TEST_P(BarDoubles, PassUnchangedBothWays) {
    auto [bits, mode] = GetParam();
    double value = FromBits(bits);
    rec::SetMode(mode);
    rec::Slot("BeamSectionBar", BeamSectionBar::kH).outputs = {value};
    EXPECT_EQ(Bits(Call("BeamSectionBar_impl", "h")), Bits(value));

    Call("BeamSectionBar_impl", "edit", {D(value), D(-value)});
    // Only the last line is read, since the trace still holds the call to h. The negated second
    // argument differs from the first in its sign bit, so swapped arguments would show.
    EXPECT_EQ(rec::Trace().back(),
              "BeamSectionBar[3](om(self), " + rec::ShowDouble(value) + ", " + rec::ShowDouble(-value) + ")");
}

// Six patterns in two modes give twelve tests. Each pattern breaks under some handling that
// ordinary numbers survive: arithmetic would turn the signalling NaN 0x7ff4000000000abc into the
// quiet 0x7ffc000000000abc, and flushing to zero would lose the subnormal.
INSTANTIATE_TEST_SUITE_P(Values, BarDoubles,
                         ::testing::Combine(::testing::Values(0x8000000000000000ULL,   // -0.0
                                                              0x7ff8000000000001ULL,   // quiet NaN, payload 1
                                                              0x7ff4000000000abcULL,   // signalling NaN
                                                              0xfff8dead0000beefULL,   // negative NaN
                                                              0x7ff0000000000000ULL,   // +inf
                                                              0x0000000000000001ULL),  // smallest subnormal
                                            ::testing::Values(rec::Mode::Main, rec::Mode::Deferred)));

// ---- the deferred path ---------------------------------------------------------

TEST_F(Frame, AnORVExceptionFromRunAsDeferredIsRaisedWithTheCallersEnv) {
    // The hand-over itself throws, so the body never runs: the trace below has neither StartCall
    // nor a lookup. The exception therefore has to be turned into a Java one on the caller's side,
    // with the caller's env.
    rec::SetMode(rec::Mode::Deferred);
    rec::ThrowOn("RunAsDeferred", 1, 77);
    jvalue result = Call("BeamSectionBar_impl", "h");
    EXPECT_EQ(result.j, 0);
    EXPECT_THAT(rec::TraceWithEnv(), ElementsAre("[caller] RunAsDeferred(self, null)", "[caller] ThrowVelkException(77)"));
    EXPECT_TRUE(rec::Pending(rec::CallerEnv()));
}

// In deferred mode the caller only hands over, and StartCall belongs to the thread that runs the
// body. The size is asserted first because the lines after it index into the trace.
TEST_F(Frame, StartCallRunsOnceOnTheMainThreadOnlyAndBeforeTheInterface) {
    rec::SetMode(rec::Mode::Deferred);
    Call("BeamSectionBar_impl", "w");
    auto trace = FoldLookups(rec::TraceWithEnv());
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace[0], "[caller] RunAsDeferred(self, null)");
    EXPECT_EQ(trace[1], "StartCall");
    EXPECT_EQ(rec::CountOf("StartCall"), 1u);
    // The count of one above ensures that the check inside this loop is reached exactly once.
    for (const rec::Call& call : rec::Calls())
        if (call.name == "StartCall") {
            EXPECT_TRUE(call.on_host_thread);
        }
}

// ---- the interface registry ------------------------------------------------------

TEST_F(Frame, EachClassIsLookedUpAndCheckedOnceAndOnlyForItself) {
    // A looked-up interface stays cached for the life of the process, so the lines expected below
    // appear only while neither class has been used. If either has, the test runs in a separate
    // process and this body returns.
    if (RanInAProcessOfItsOwn(Cached(Find("BeamSectionBox_impl", "w")) || Cached(Find("BeamSectionChan_impl", "w"))))
        return;
    // Three different methods of one class, then the same method of another class twice. Both must
    // share a single lookup per class.
    Call("BeamSectionBox_impl", "w");
    Call("BeamSectionBox_impl", "h");
    Call("BeamSectionBox_impl", "edit", {D(1), D(2), D(3), D(4)});
    Call("BeamSectionChan_impl", "tf");
    Call("BeamSectionChan_impl", "tf");

    // Keeps the three steps of a lookup and drops everything else. Matching "Interface(" also
    // catches the unjournalled lookup, so a stray one would make the list differ.
    std::vector<std::string> lookups;
    for (const std::string& line : rec::Trace())
        if (line.find("Interface(") != std::string::npos || line.find("[0]") != std::string::npos ||
            line.rfind("CheckUniqueID", 0) == 0)
            lookups.push_back(line);
    // Three lines for each class, in a fixed order: fetch the interface, ask its slot 0 for the
    // id, then compare. The reported id is the first argument of the check and the library's own
    // constant the second.
    EXPECT_THAT(lookups, ElementsAre("GetJournalledInterface(Velkor.CADCAEPrep.BeamSectionBox)", "BeamSectionBox[0]",
                                     "CheckUniqueID(0x82446976, 0x82446976, Velkor.CADCAEPrep.BeamSectionBox)",
                                     "GetJournalledInterface(Velkor.CADCAEPrep.BeamSectionChan)", "BeamSectionChan[0]",
                                     "CheckUniqueID(0xEA686A7D, 0xEA686A7D, Velkor.CADCAEPrep.BeamSectionChan)"));
}

// Three rounds separated by Restart, which clears the recording but not the library's cache: a
// failed check, a failed check through another method of the class, then a passed one.
TEST_F(Frame, AFailedUniqueIdCheckCallsNothingFurtherAndIsCheckedAgainNextTime) {
    const Method& r = Find("BeamSectionRod_impl", "r");
    RUN_WHERE_NOT_CACHED(r);
    rec::ReportId("BeamSectionRod", 0xBAD);
    // The output is prepared although the call must not reach it. If the failed check were
    // ignored, the result would be 2.5 instead of zero.
    rec::Slot("BeamSectionRod", BeamSectionRod::kR).outputs = {2.5};
    // The list ends with the raised status and has no line for the operation itself. The reported
    // 0xBAD appears padded to eight digits.
    const std::vector<std::string> failed = {
        "StartCall", "GetJournalledInterface(Velkor.CADCAEPrep.BeamSectionRod)", "BeamSectionRod[0]",
        "CheckUniqueID(0x00000BAD, 0xAAE92819, Velkor.CADCAEPrep.BeamSectionRod)",
        "ThrowVelkException(" + std::to_string(rec::CheckFailureStatus()) + ")"};

    EXPECT_EQ(Call("BeamSectionRod_impl", "r").j, 0);
    EXPECT_THAT(rec::Trace(), ElementsAreArray(failed));

    // Restart also drops the reported id, so it has to be set again for this round.
    Restart();
    rec::ReportId("BeamSectionRod", 0xBAD);
    Call("BeamSectionRod_impl", "edit", {D(1)});
    EXPECT_THAT(rec::Trace(), ElementsAreArray(failed)) << "the next call checks again";

    Restart();
    // With no wrong id reported the check passes. The count is one after this call and must still
    // be one after the next, which is served from the cache.
    rec::Slot("BeamSectionRod", BeamSectionRod::kR).outputs = {2.5};
    EXPECT_EQ(Call("BeamSectionRod_impl", "r").d, 2.5);
    EXPECT_EQ(rec::CountOf("CheckUniqueID"), 1u);
    Call("BeamSectionRod_impl", "r");
    EXPECT_EQ(rec::CountOf("CheckUniqueID"), 1u) << "a passed check is cached";
}

// A null interface must be noticed before its slot 0 is called: the trace goes from the lookup
// straight to the exception. The counts after the second call cover both calls, as there is no
// Restart between them.
TEST_F(Frame, AnInterfaceThatIsNotPublishedRaisesTheLibrarysOwnCode) {
    RUN_WHERE_NOT_CACHED(Find("BeamSectionTube_impl", "ro"));
    rec::NullOn("GetJournalledInterface", 1);
    EXPECT_EQ(Call("BeamSectionTube_impl", "ro").j, 0);
    EXPECT_THAT(rec::Trace(), ElementsAre("StartCall", "GetJournalledInterface(Velkor.CADCAEPrep.BeamSectionTube)",
                                          "ThrowVelkException(-1001)"));
    Call("BeamSectionTube_impl", "ro");
    EXPECT_EQ(rec::CountOf("GetJournalledInterface"), 2u) << "looked up again";
    EXPECT_EQ(rec::CountOf("BeamSectionTube[1]"), 1u);
}

// One step of the lookup that throws, with a method whose first call goes through it.
struct LookupFailure {
    const char* cls;
    const char* method;
    const char* function;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as the
// struct.
void PrintTo(const LookupFailure& f, std::ostream* os) { *os << f.cls << "." << f.method << " with " << f.function; }

class LookupThrows : public HostTest, public ::testing::WithParamInterface<LookupFailure> {};

// An exception halfway through the lookup must not leave a half-checked interface in the cache.
// The first call raises status 55 and never reaches the operation. The second looks the interface
// up again, making two lookups in all, and then runs the operation once.
TEST_P(LookupThrows, LeavesTheCacheEmpty) {
    const Method& m = Find(GetParam().cls, GetParam().method);
    RUN_WHERE_NOT_CACHED(m);
    rec::ThrowOn(GetParam().function, 1, 55);
    EXPECT_EQ(m.Call(env, self).j, 0);
    EXPECT_EQ(rec::Trace().back(), "ThrowVelkException(55)");
    EXPECT_EQ(rec::CountOf(m.Iface() + "[" + std::to_string(m.slot) + "]"), 0u);
    m.Call(env, self);
    EXPECT_EQ(rec::CountOf("GetJournalledInterface"), 2u);
    EXPECT_EQ(rec::CountOf(m.Iface() + "[" + std::to_string(m.slot) + "]"), 1u);
}

// One row for each lookup step, each on a different class because a success fills that class's
// cache. The test name takes the letter after the eleven of "BeamSection" and five letters of the
// function, as in "H_GetJo". The cut also drops the "[0]", which a test name may not contain.
INSTANTIATE_TEST_SUITE_P(Functions, LookupThrows,
                         ::testing::Values(LookupFailure{"BeamSectionHexa_impl", "w", "GetJournalledInterface"},
                                           LookupFailure{"BeamSectionL_impl", "lv", "BeamSectionL[0]"},
                                           LookupFailure{"BeamSectionT_impl", "tw", "CheckUniqueID"}),
                         [](const auto& info) { return std::string(info.param.cls).substr(11, 1) + "_" +
                                                       std::string(info.param.function).substr(0, 5); });

// Goes through the whole method table, so a method added there is covered without a change here.
TEST_F(Frame, OnlyTheJournalledLookupIsUsed) {
    for (const Method& m : Methods())
        if (m.Framed()) m.Call(env, self, Prepare(m).args.data());
    EXPECT_EQ(rec::CountOf("GetUnjournalledInterface"), 0u);
}

// ---- the fault guard -----------------------------------------------------------

struct Fault {
    // Becomes part of the test name, so it may hold only letters and digits.
    const char* name;
    Failure failure;
    const char* filter;  // null: the kind cannot fault on this processor
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class FaultGuard : public HostTest, public ::testing::WithParamInterface<std::tuple<Fault, rec::Mode>> {};

// addBeamSectionBar holds a text when its operation fails.
TEST_P(FaultGuard, ATakenFaultFreesTheHeldTextAndEndsInOneHandleUnknownNativeException) {
    // The argument text is converted before the operation and must be freed exactly once,
    // whichever way the call ends.
    auto [fault, mode] = GetParam();
    rec::SetMode(mode);
    rec::FailOn("IdealizedBeamManager[7]", 0, {fault.failure, 0});
    jvalue result = Call("IdealizedBeamManager_impl", "addBeamSectionBar", {L(rec::Obj("a1")), D(1), D(2)});
    if (fault.filter == nullptr) {
        // Not a fault here: the operation goes on, and so does the call.
        EXPECT_EQ(rec::NameOf(result.l), "java(om(result))");
        EXPECT_EQ(rec::CountOf("HandleUnknownNativeException"), 0u);
        EXPECT_EQ(rec::FaultsOffered(), 0u);
        EXPECT_EQ(rec::CountOf("FreeText"), 1u);
        return;
    }
    EXPECT_EQ(result.l, nullptr);

    // The expected steps contain no lookup lines, so the result does not depend on which tests ran
    // before.
    std::vector<std::string> trace = Steps();
    // The hand-over is the only step that differs between the modes. It is checked and removed
    // here so that one expected list serves both.
    if (mode == rec::Mode::Deferred) {
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.front(), "RunAsDeferred(self, args)");
        trace.erase(trace.begin());
    }
    std::vector<std::string> expected = {"StartCall", "ToText(a1)", "GetTagOfObject(self)",
                                         "IdealizedBeamManager[7](tag(self), text(a1), 1, 2, out)"};
    // A signal is offered before the jump back; a thrown exception after the
    // unwinding that destroyed the text's owner.
    if (fault.failure == Failure::ThrowStd) expected.insert(expected.end(), {"FreeText(text(a1))", fault.filter});
    else expected.insert(expected.end(), {fault.filter, "FreeText(text(a1))"});
    expected.push_back("HandleUnknownNativeException");
    EXPECT_THAT(trace, ElementsAreArray(expected));
    for (const rec::Call& call : rec::Calls())
        if (call.name == "HandleUnknownNativeException") {
            // The fault is reported on the thread that ran the body, so in deferred mode with the
            // main thread's env. This differs from an exception thrown by RunAsDeferred itself,
            // which is raised with the caller's.
            EXPECT_EQ(call.env, mode == rec::Mode::Main ? rec::CallerEnv() : rec::MainEnv());
        }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FaultGuard,
    ::testing::Combine(::testing::Values(Fault{"NullWrite", Failure::NullWrite, "ORV_wnt_jni_exception(SIGSEGV)"},
                                         // aarch64 divides by zero without a trap.
                                         Fault{"DivZero", Failure::DivZero,
                                               OnThisProcessor("ORV_wnt_jni_exception(SIGFPE)", nullptr)},
                                         Fault{"BusError", Failure::BusError, "ORV_wnt_jni_exception(SIGBUS)"},
                                         Fault{"Illegal", Failure::Illegal, "ORV_wnt_jni_exception(SIGILL)"},
                                         // ud2 on x86-64, brk on aarch64.
                                         Fault{"Trap", Failure::Trap,
                                               OnThisProcessor("ORV_wnt_jni_exception(SIGILL)",
                                                               "ORV_wnt_jni_exception(SIGTRAP)")},
                                         Fault{"Throw", Failure::ThrowStd,
                                               "ORV_wnt_jni_exception(thrown: host failure)"}),
                       ::testing::Values(rec::Mode::Main, rec::Mode::Deferred)),
    [](const auto& info) {
        // Gives names such as "NullWrite_Main" and "Throw_Deferred".
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == rec::Mode::Main ? "_Main" : "_Deferred");
    });

// After a taken fault the guard frees the held text itself, outside the
// body; a FreeText that fails there must not reach the caller either. Run in
// a child process, since the failure may be a second fault.
class FreeingAfterAFault : public HostTest, public ::testing::WithParamInterface<Fault> {};

// Assertions made in the child do not reach the parent, so the outcome is folded into the exit
// code: 0 only if the result is null, the text was freed once without a retry, and the one report
// came last. The "threadsafe" style starts the test program afresh instead of continuing from a
// fork of a threaded process.
TEST_P(FreeingAfterAFault, FailsQuietlyAndTheCallEndsInHandleUnknownNativeException) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            rec::FailOn("IdealizedBeamManager[1]", 0, {Failure::NullWrite, 0});
            rec::FailOn("FreeText", 1, {GetParam().failure, 62});
            jvalue result = Call("IdealizedBeamManager_impl", "getSection", {L(rec::Obj("a1"))});
            bool handled = Steps().back() == "HandleUnknownNativeException" &&
                           rec::CountOf("HandleUnknownNativeException") == 1 && rec::CountOf("FreeText") == 1;
            _exit(result.l == nullptr && handled ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The second failure comes as a host exception, a standard exception and a signal. The filter text
// stays empty because this test does not read it.
INSTANTIATE_TEST_SUITE_P(Failures, FreeingAfterAFault,
                         ::testing::Values(Fault{"ORVException", Failure::Throw, ""},
                                           Fault{"Throw", Failure::ThrowStd, ""},
                                           Fault{"NullWrite", Failure::NullWrite, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// HandleUnknownNativeException is the guard's last step, outside the body's
// catch: a failure of its own must not leave the exported function either.
class RaisingTheFault : public HostTest, public ::testing::WithParamInterface<Fault> {};

// The operation fails first, then the report of that failure throws. The call must still return
// zero and must not report a second time.
TEST_P(RaisingTheFault, FailsQuietlyAndTheCallReturnsItsZeroValue) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            rec::FailOn("BeamSectionBar[2]", 0, {GetParam().failure, 0});
            rec::FailOn("HandleUnknownNativeException", 1, {Failure::Throw, 63});
            jvalue result = Call("BeamSectionBar_impl", "h");
            _exit(result.j == 0 && rec::CountOf("HandleUnknownNativeException") == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The two rows reach the report by different routes, one after a signal and one after a C++
// exception.
INSTANTIATE_TEST_SUITE_P(Failures, RaisingTheFault,
                         ::testing::Values(Fault{"NullWrite", Failure::NullWrite, ""},
                                           Fault{"Throw", Failure::ThrowStd, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each of the 500 rounds faults twice. A signal is blocked while its handler runs, so jumping out
// without restoring the mask would let the first fault through and kill the process at the next of
// the same kind.
TEST_F(Frame, AThousandFaultsInARowOnOneThreadAreAllCaught) {
    // The 0 makes every call fail, not just one, and the count of 1000 relies on it.
    rec::FailOn("BeamSectionBar[3]", 0, {Failure::NullWrite, 0});
    // Used here only as a yes or no: where division by zero does not trap, a trap instruction
    // takes its place, so that two kinds of fault still alternate.
    rec::FailOn("BeamSectionBar[1]", 0, {OnThisProcessor("SIGFPE", nullptr) ? Failure::DivZero : Failure::Trap, 0});
    for (int i = 0; i < 500; ++i) {
        Call("BeamSectionBar_impl", "edit", {D(i), D(-i)});
        ASSERT_EQ(Call("BeamSectionBar_impl", "w").j, 0) << "fault " << 2 * i + 1;
    }
    EXPECT_EQ(rec::CountOf("HandleUnknownNativeException"), 1000u);
    EXPECT_EQ(rec::CountOf("ORV_wnt_jni_exception"), 1000u);
}

// The verdict -1 continues at the faulting instruction. The operation therefore appears once in
// the trace, is not called again, and its output 6.5 is returned with no
// HandleUnknownNativeException.
TEST_F(Frame, AFaultResumedByTheFilterCompletesTheCall) {
    rec::SetVerdict(-1);
    rec::FailOn("BeamSectionBar[1]", 1, {Failure::Protected, 0});
    rec::Slot("BeamSectionBar", BeamSectionBar::kW).outputs = {6.5};
    EXPECT_EQ(Call("BeamSectionBar_impl", "w").d, 6.5);
    EXPECT_THAT(Steps(), ElementsAre("StartCall", "GetOMTaggedObjectOfObject(self)", "BeamSectionBar[1](om(self), out)",
                                     "ORV_wnt_jni_exception(SIGSEGV)"));
}

// With the verdict 0 the guard keeps out of the way: the exception leaves the exported function
// with its type intact and nothing is reported.
TEST_F(Frame, ADeclinedThrownExceptionIsRethrownToTheCaller) {
    rec::SetVerdict(0);
    rec::FailOn("BeamSectionBar[2]", 0, {Failure::ThrowStd, 0});
    EXPECT_THROW(Call("BeamSectionBar_impl", "h"), std::runtime_error);
    EXPECT_EQ(rec::CountOf("HandleUnknownNativeException"), 0u);
}

// By the time the filter is asked, the throw has already unwound the operation's stack and there
// is nothing to continue. The verdict -1 is then treated like a taken fault.
TEST_F(Frame, AThrownExceptionCannotResumeAndIsHandled) {
    rec::SetVerdict(-1);
    rec::FailOn("BeamSectionBar[2]", 0, {Failure::ThrowStd, 0});
    EXPECT_EQ(Call("BeamSectionBar_impl", "h").j, 0);
    EXPECT_EQ(rec::CountOf("HandleUnknownNativeException"), 1u);
}

// The death tests below need a process in which the library has not yet
// installed its handler, so that theirs is the one installed before it.
void ExitFromPreviousHandler(int) {
    // Only write and _exit are used, because both may be called inside a signal handler, unlike
    // stream output or a normal exit.
    const char message[] = "previous handler reached\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    // The exit code tells the parent whether the filter was asked: 3 if it was offered exactly one
    // fault, 4 otherwise.
    _exit(rec::FaultsOffered() == 1 ? 3 : 4);
}

// Must run before the first call into the library, which installs its own handler and has to find
// this one in place.
void InstallPreviousHandler() {
    struct sigaction action {};
    action.sa_handler = &ExitFromPreviousHandler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, nullptr);
}

using FrameDeathTest = Frame;

// GetVersion is entry 4 of the JNI function table, after four reserved entries, and that number
// appears in the message.
TEST_F(FrameDeathTest, TheFakeEnvStopsAtAJNIFunctionTheLibraryDoesNotUse) {
    // Under the undefined-behaviour sanitizer the mistyped call is caught first.
    EXPECT_DEATH(env->GetVersion(), "unexpected JNI call: entry 4 |incorrect function type");
}

// The filter is asked once and declines, so the signal has to travel on to the older handler,
// which exits with 3. Reaching _exit(0) would mean the fault was swallowed.
TEST_F(FrameDeathTest, ADeclinedFaultReachesTheHandlerInstalledBefore) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            InstallPreviousHandler();
            rec::SetVerdict(0);
            rec::FailOn("BeamSectionBar[3]", 0, {Failure::NullWrite, 0});
            Call("BeamSectionBar_impl", "edit", {D(1), D(2)});
            _exit(0);
        },
        ::testing::ExitedWithCode(3), "previous handler reached");
}

// Kept out of line and free of sanitizer checks, so that the store raises a real SIGSEGV rather
// than a sanitizer report.
__attribute__((noinline, no_sanitize("address", "undefined"))) void FaultHere() {
    // Static storage starts as null. The volatile pointer has to be read at run time, so the
    // compiler cannot see the null and drop or replace the store.
    static int* volatile null;
    *null = 1;
}

// The library's handler is installed by now but no guarded call is running, so it has to pass the
// signal on without consulting the filter.
TEST_F(FrameDeathTest, AFaultOutsideAnyGuardGoesStraightToThePreviousHandler) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            InstallPreviousHandler();
            Call("BeamSectionBar_impl", "w");  // installs the library's handler
            Restart();
            // Exits with 4: the filter was not asked.
            FaultHere();
            _exit(0);
        },
        ::testing::ExitedWithCode(4), "previous handler reached");
}

}  // namespace
}  // namespace velkor::test
