// The fault guard as a JVM meets it: the JVM's own signal entry found through
// the env it was called with, the handler installed with the mask of the one
// it replaces and chaining the way the JVM chains, and the filter's verdict
// read by its sign. Handlers are installed once per process, so the tests
// that depend on the first installation run in a child process.
#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <thread>

#include "tests/native/support.hpp"
#include "velkor/contract/sections.hpp"

namespace velkor::test {
namespace {

using velkor::contract::BeamSectionBar;
using rec::Failure;

__attribute__((noinline, no_sanitize("address", "undefined"))) void FaultHere() {
    static int* volatile null;
    *null = 1;
}

void Say(const char* text) { (void)!write(STDERR_FILENO, text, __builtin_strlen(text)); }

// ---- the JVM's entry, with libjvm opened RTLD_LOCAL ----------------------------

struct Embedded {
    const char* name;
    bool jvm_takes;  // the JVM owns the fault and mends it
    Failure failure;
    double result;
    std::size_t filtered;
    std::size_t handled;
};

void PrintTo(const Embedded& e, std::ostream* os) { *os << e.name; }

class EmbeddedJvm : public HostTest, public ::testing::WithParamInterface<Embedded> {};

TEST_P(EmbeddedJvm, IsOfferedEveryGuardedFaultFirst) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Embedded& e = GetParam();
    EXPECT_EXIT(
        {
            void* jvm = dlopen(VELKOR_FAKE_JVM_PATH, RTLD_NOW | RTLD_LOCAL);
            if (jvm == nullptr || dlsym(RTLD_DEFAULT, "JVM_handle_linux_signal") != nullptr) _exit(10);
            JNINativeInterface_ table = *env->functions;
            table.GetVersion = reinterpret_cast<jint(JNICALL*)(JNIEnv*)>(dlsym(jvm, "FakeJvmGetVersion"));
            env->functions = &table;
            reinterpret_cast<void (*)(bool)>(dlsym(jvm, "FakeJvmTakesFaults"))(e.jvm_takes);
            rec::Slot("BeamSectionBar", BeamSectionBar::kW).outputs = {6.5};
            rec::FailOn("BeamSectionBar[1]", 0, {e.failure, 0});
            const double w = Call("BeamSectionBar_impl", "w").d;
            auto count = [&](const char* name) { return reinterpret_cast<int (*)()>(dlsym(jvm, name))(); };
            int wrong = 0;
            if (w != e.result) wrong |= 1;
            if (count("FakeJvmOffered") != 1 || count("FakeJvmLastSignal") != SIGSEGV) wrong |= 2;
            if (count("FakeJvmAbortAsked") != 0) wrong |= 4;
            if (rec::FaultsOffered() != e.filtered) wrong |= 8;
            if (rec::CountOf("HandleUnknownNativeException") != e.handled) wrong |= 16;
            _exit(wrong);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Faults, EmbeddedJvm,
                         ::testing::Values(Embedded{"NotTheJvms", false, Failure::NullWrite, 0.0, 1, 1},
                                           Embedded{"TheJvms", true, Failure::Protected, 6.5, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- installing and chaining ---------------------------------------------------

bool Blocked(int sig) {
    sigset_t now;
    pthread_sigmask(SIG_BLOCK, nullptr, &now);
    return sigismember(&now, sig) == 1;
}

void DeferringPrevious(int, siginfo_t*, void*) {
    Say(Blocked(SIGUSR2) && Blocked(SIGPROF) && Blocked(SIGSEGV) ? "previous handler ran with its own mask\n"
                                                                  : "previous handler ran with a foreign mask\n");
    _exit(3);
}

int g_entries = 0;

void ResettingPrevious(int, siginfo_t*, void*) {
    if (++g_entries > 1) _exit(6);
    Say(Blocked(SIGSEGV) ? "SIGSEGV blocked\n" : "SIGSEGV open\n");
}

void InstallPrevious(void (*handler)(int, siginfo_t*, void*), int flags) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO | flags;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGUSR2);
    sigaddset(&action.sa_mask, SIGPROF);
    sigaction(SIGSEGV, &action, nullptr);
}

using GuardDeathTest = HostTest;

TEST_F(GuardDeathTest, IsInstalledWithTheMaskOfTheHandlerItReplacesAndChainsWithThatMask) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            InstallPrevious(&DeferringPrevious, 0);
            Call("BeamSectionBar_impl", "w");  // installs the library's handler
            struct sigaction ours {};
            sigaction(SIGSEGV, nullptr, &ours);
            if (ours.sa_sigaction == &DeferringPrevious) _exit(4);
            if (!sigismember(&ours.sa_mask, SIGUSR2) || !sigismember(&ours.sa_mask, SIGPROF)) _exit(5);
            FaultHere();
            _exit(0);
        },
        ::testing::ExitedWithCode(3), "previous handler ran with its own mask");
}

// The previous handler returns without mending the fault, which repeats: it
// asked to be reset after one run, so the repeat takes the default action
// (which qemu-user, running another processor's build, reports on stderr).
TEST_F(GuardDeathTest, HonoursTheNoDeferAndResetHandFlagsOfTheHandlerItChainsTo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            InstallPrevious(&ResettingPrevious, SA_NODEFER | SA_RESETHAND);
            Call("BeamSectionBar_impl", "w");
            FaultHere();
            _exit(0);
        },
        ::testing::KilledBySignal(SIGSEGV), "^SIGSEGV open\n(qemu: uncaught target signal 11 .*\n)?$");
}

// ---- verdicts by sign ----------------------------------------------------------

struct Verdict {
    const char* name;
    int verdict;
    Failure failure;
    double result;
    std::size_t handled;
};

void PrintTo(const Verdict& v, std::ostream* os) { *os << v.name; }

class Verdicts : public HostTest, public ::testing::WithParamInterface<Verdict> {};

TEST_P(Verdicts, GoBySign) {
    const Verdict& v = GetParam();
    rec::SetVerdict(v.verdict);
    rec::Slot("BeamSectionBar", BeamSectionBar::kW).outputs = {6.5};
    rec::FailOn("BeamSectionBar[1]", 0, {v.failure, 0});
    EXPECT_EQ(Call("BeamSectionBar_impl", "w").d, v.result);
    EXPECT_EQ(rec::CountOf("HandleUnknownNativeException"), v.handled);
    EXPECT_EQ(rec::CountOf("ORV_wnt_jni_exception"), 1u);
}

// A thrown exception cannot resume: any verdict but zero runs the handler.
INSTANTIATE_TEST_SUITE_P(Signs, Verdicts,
                         ::testing::Values(Verdict{"FaultPositive", 7, Failure::NullWrite, 0.0, 1},
                                           Verdict{"FaultNegative", -7, Failure::Protected, 6.5, 0},
                                           Verdict{"ThrownPositive", 7, Failure::ThrowStd, 0.0, 1},
                                           Verdict{"ThrownNegative", -7, Failure::ThrowStd, 0.0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- every fault kind, resumed ---------------------------------------------------

struct Resumed {
    const char* name;
    Failure failure;
    const char* signal;  // what it raises on this processor; null: it does not fault here
};

void PrintTo(const Resumed& r, std::ostream* os) { *os << r.name; }

class EveryKindResumed : public HostTest, public ::testing::WithParamInterface<Resumed> {};

// The filter fixes the cause (opens the page, steps over the instruction)
// and resumes: the operation goes on and the call ends as if nothing failed.
// Not the compiler's trap: the code after it is no code to resume in.
TEST_P(EveryKindResumed, GoesOnAfterTheFilterFixedTheCause) {
    const Resumed& r = GetParam();
    rec::SetVerdict(-1);
    rec::Slot("BeamSectionBar", BeamSectionBar::kW).outputs = {6.5};
    rec::FailOn("BeamSectionBar[1]", 0, {r.failure, 0});
    EXPECT_EQ(Call("BeamSectionBar_impl", "w").d, 6.5);
    EXPECT_EQ(rec::CountOf("HandleUnknownNativeException"), 0u);
    EXPECT_EQ(rec::FaultsOffered(), r.signal != nullptr ? 1u : 0u);
    if (r.signal != nullptr) {
        EXPECT_EQ(Steps().back(), std::string("ORV_wnt_jni_exception(") + r.signal + ")");
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKindResumed,
                         ::testing::Values(Resumed{"Protected", Failure::Protected, "SIGSEGV"},
                                           Resumed{"DivZero", Failure::DivZero, OnThisProcessor("SIGFPE", nullptr)},
                                           Resumed{"Illegal", Failure::Illegal, "SIGILL"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- what the caller finds after the guard -------------------------------------

#if defined(__x86_64__) || defined(__aarch64__)
#if defined(__x86_64__)
constexpr const char* kCalleeSaved[] = {"rbx", "rbp", "r12", "r13", "r14", "r15"};
constexpr const char* kStackPointer = "rsp";
#elif defined(__aarch64__)
// x19-x29 and d8-d15, then sp.
constexpr const char* kCalleeSaved[] = {"x19", "x20", "x21", "x22", "x23", "x24", "x25", "x26", "x27", "x28",
                                        "x29", "d8",  "d9",  "d10", "d11", "d12", "d13", "d14", "d15"};
constexpr const char* kStackPointer = "sp";
#endif
constexpr int kSaved = sizeof kCalleeSaved / sizeof kCalleeSaved[0];

extern "C" {
// What velkor_test_call_marked found after the call: the callee-saved
// registers, then the stack pointer; and the stack pointer it made the call with.
__attribute__((visibility("hidden"))) std::uint64_t velkor_test_found[kSaved + 1];
__attribute__((visibility("hidden"))) std::uint64_t velkor_test_stack;
// Calls function(env, self) with the marks below in every callee-saved register.
void velkor_test_call_marked(void* function, JNIEnv* env, jobject self);
}

#if defined(__x86_64__)
asm(R"(
    .pushsection .text
    .p2align 4
    .type velkor_test_call_marked, @function
velkor_test_call_marked:
    pushq %rbx
    pushq %rbp
    pushq %r12
    pushq %r13
    pushq %r14
    pushq %r15
    subq $8, %rsp
    movq %rsp, velkor_test_stack(%rip)
    movq %rdi, %rax
    movq %rsi, %rdi
    movq %rdx, %rsi
    movabsq $0x5eed00000000b001, %rbx
    movabsq $0x5eed00000000b002, %rbp
    movabsq $0x5eed00000000b003, %r12
    movabsq $0x5eed00000000b004, %r13
    movabsq $0x5eed00000000b005, %r14
    movabsq $0x5eed00000000b006, %r15
    call *%rax
    movq %rbx, velkor_test_found(%rip)
    movq %rbp, velkor_test_found+8(%rip)
    movq %r12, velkor_test_found+16(%rip)
    movq %r13, velkor_test_found+24(%rip)
    movq %r14, velkor_test_found+32(%rip)
    movq %r15, velkor_test_found+40(%rip)
    movq %rsp, velkor_test_found+48(%rip)
    movq velkor_test_stack(%rip), %rsp
    addq $8, %rsp
    popq %r15
    popq %r14
    popq %r13
    popq %r12
    popq %rbp
    popq %rbx
    ret
    .size velkor_test_call_marked, . - velkor_test_call_marked
    .popsection
)");
#else
asm(R"(
    .pushsection .text
    .p2align 2
    .type velkor_test_call_marked, %function
velkor_test_call_marked:
    stp x29, x30, [sp, #-176]!
    stp x19, x20, [sp, #16]
    stp x21, x22, [sp, #32]
    stp x23, x24, [sp, #48]
    stp x25, x26, [sp, #64]
    stp x27, x28, [sp, #80]
    stp d8, d9, [sp, #96]
    stp d10, d11, [sp, #112]
    stp d12, d13, [sp, #128]
    stp d14, d15, [sp, #144]
    adrp x9, velkor_test_stack
    add x9, x9, :lo12:velkor_test_stack
    mov x10, sp
    str x10, [x9]
    mov x16, x0
    mov x0, x1
    mov x1, x2
    .irp n, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29
    movz x\n, #(0xb000 + \n - 18)
    movk x\n, #0x5eed, lsl #48
    .endr
    .irp n, 8, 9, 10, 11, 12, 13, 14, 15
    movz x9, #(0xb000 + \n + 4)
    movk x9, #0x5eed, lsl #48
    fmov d\n, x9
    .endr
    blr x16
    adrp x9, velkor_test_found
    add x9, x9, :lo12:velkor_test_found
    stp x19, x20, [x9, #0]
    stp x21, x22, [x9, #16]
    stp x23, x24, [x9, #32]
    stp x25, x26, [x9, #48]
    stp x27, x28, [x9, #64]
    str x29, [x9, #80]
    stp d8, d9, [x9, #88]
    stp d10, d11, [x9, #104]
    stp d12, d13, [x9, #120]
    stp d14, d15, [x9, #136]
    mov x10, sp
    str x10, [x9, #152]
    adrp x9, velkor_test_stack
    add x9, x9, :lo12:velkor_test_stack
    ldr x10, [x9]
    mov sp, x10
    ldp d14, d15, [sp, #144]
    ldp d12, d13, [sp, #128]
    ldp d10, d11, [sp, #112]
    ldp d8, d9, [sp, #96]
    ldp x27, x28, [sp, #80]
    ldp x25, x26, [sp, #64]
    ldp x23, x24, [sp, #48]
    ldp x21, x22, [sp, #32]
    ldp x19, x20, [sp, #16]
    ldp x29, x30, [sp], #176
    ret
    .size velkor_test_call_marked, . - velkor_test_call_marked
    .popsection
)");
#endif

struct Marked {
    const char* name;
    Failure failure;  // ClobberingNullWrite leaves none of the marks in place at the fault
    rec::Mode mode;   // Deferred: the failure meets a guard nested in the first
    std::size_t handled;
};

void PrintTo(const Marked& m, std::ostream* os) { *os << m.name; }

class CallersState : public HostTest, public ::testing::WithParamInterface<Marked> {};

TEST_P(CallersState, IsAsTheCallerLeftIt) {
    const Marked& m = GetParam();
    rec::SetMode(m.mode);
    rec::Slot("BeamSectionBar", BeamSectionBar::kW).outputs = {6.5};
    rec::FailOn("BeamSectionBar[1]", 0, {m.failure, 0});
    void* w = dlsym(RTLD_DEFAULT, Find("BeamSectionBar_impl", "w").Export().c_str());
    ASSERT_NE(w, nullptr);

    sigset_t usr1, before, expected, after;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &usr1, &before);
    pthread_sigmask(SIG_BLOCK, nullptr, &expected);
    velkor_test_call_marked(w, env, self);
    pthread_sigmask(SIG_SETMASK, &before, &after);

    for (int i = 0; i < kSaved; ++i) EXPECT_EQ(velkor_test_found[i], 0x5eed00000000b001u + i) << kCalleeSaved[i];
    EXPECT_EQ(velkor_test_found[kSaved], velkor_test_stack) << kStackPointer;
    for (int sig = 1; sig < NSIG; ++sig) EXPECT_EQ(sigismember(&after, sig), sigismember(&expected, sig)) << sig;
    EXPECT_EQ(rec::CountOf("HandleUnknownNativeException"), m.handled);
}

INSTANTIATE_TEST_SUITE_P(Ends, CallersState,
                         ::testing::Values(Marked{"Returned", Failure::None, rec::Mode::Main, 0},
                                           Marked{"Faulted", Failure::ClobberingNullWrite, rec::Mode::Main, 1},
                                           Marked{"Thrown", Failure::ThrowStd, rec::Mode::Main, 1},
                                           Marked{"FaultedNested", Failure::ClobberingNullWrite,
                                                  rec::Mode::Deferred, 1},
                                           Marked{"ThrownNested", Failure::ThrowStd, rec::Mode::Deferred, 1}),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

// ---- thread cancellation -------------------------------------------------------

class Cancellation : public HostTest {
protected:
    static void* CallBlocking(void* test) {
        auto& self = *static_cast<Cancellation*>(test);
        self.Call("IdealizedBeamManager_impl", "addBeamSectionBar", {L(rec::Obj("a1")), D(1), D(2)});
        return nullptr;
    }
};

// The cancellation unwinds through the guard as any unwinding would: the
// held text is freed and nothing is offered to the filter.
TEST_F(Cancellation, OfAThreadInsideAGuardedBodyFinishesItsUnwinding) {
    rec::FailOn("IdealizedBeamManager[7]", 0, {Failure::Blocks, 0});
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, nullptr, &CallBlocking, this), 0);
    while (!rec::Blocked()) std::this_thread::yield();
    pthread_cancel(thread);
    void* result = nullptr;
    pthread_join(thread, &result);
    EXPECT_EQ(result, PTHREAD_CANCELED);
    EXPECT_EQ(rec::CountOf("FreeText"), 1u);
    EXPECT_EQ(rec::CountOf("ORV_wnt_jni_exception"), 0u);
    EXPECT_EQ(rec::CountOf("HandleUnknownNativeException"), 0u);

    // This thread's guards are its own.
    rec::FailOn("IdealizedBeamManager[7]", 0, {Failure::NullWrite, 0});
    EXPECT_EQ(Call("IdealizedBeamManager_impl", "addBeamSectionBar", {L(rec::Obj("a2")), D(1), D(2)}).l, nullptr);
    EXPECT_EQ(rec::CountOf("HandleUnknownNativeException"), 1u);
}

// ---- the thread's C++ exception state after a taken fault ----------------------

// Present in leak-checking builds only.
extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));

struct Abandoned {
    const char* name;
    Failure failure;
};

void PrintTo(const Abandoned& a, std::ostream* os) { *os << a.name; }

class AbandonedExceptions : public HostTest, public ::testing::WithParamInterface<Abandoned> {
public:
    static constexpr std::size_t kFaults = 100;

    void FaultRepeatedly() {
        // An exception in flight when a destructor faults stays allocated:
        // nothing the guard can reach holds it. What a catch block held is
        // freed, and leak checks see that.
        const bool leaves_it_allocated = GetParam().failure == Failure::FaultUnwinding && __lsan_disable != nullptr;
        if (leaves_it_allocated) __lsan_disable();
        rec::FailOn("BeamSectionBar[1]", 0, {GetParam().failure, 0});
        const std::size_t handled = rec::CountOf("HandleUnknownNativeException");
        for (std::size_t i = 0; i < kFaults; ++i) EXPECT_EQ(Call("BeamSectionBar_impl", "w").d, 0.0);
        EXPECT_EQ(rec::CountOf("HandleUnknownNativeException") - handled, kFaults);
        if (leaves_it_allocated) __lsan_enable();
    }
};

// The jump leaves an exception in flight or in its catch block behind: the
// thread must not go on counting it, nor see it as the current one.
TEST_P(AbandonedExceptions, LeaveTheThreadsExceptionStateAsItWas) {
    FaultRepeatedly();
    EXPECT_EQ(std::uncaught_exceptions(), 0);
    EXPECT_EQ(std::current_exception(), nullptr);
}

// A guarded call made from a caller's catch block, or while the caller
// unwinds, gives back the caller's own exceptions.
TEST_P(AbandonedExceptions, KeepTheCallersOwnExceptions) {
    try {
        throw std::logic_error("caller's");
    } catch (const std::logic_error& caller) {
        FaultRepeatedly();
        EXPECT_EQ(std::uncaught_exceptions(), 0);
        try {
            std::rethrow_exception(std::current_exception());
        } catch (const std::logic_error& current) {
            EXPECT_EQ(&current, &caller);
        }
    }
    EXPECT_EQ(std::current_exception(), nullptr);

    int uncaught_in_destructor = -1;
    struct CallsWhenDestroyed {
        AbandonedExceptions& test;
        int& uncaught;
        ~CallsWhenDestroyed() {
            test.FaultRepeatedly();
            uncaught = std::uncaught_exceptions();
        }
    };
    try {
        CallsWhenDestroyed calls{*this, uncaught_in_destructor};
        throw std::runtime_error("caller's");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(uncaught_in_destructor, 1);
    EXPECT_EQ(std::uncaught_exceptions(), 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, AbandonedExceptions,
                         ::testing::Values(Abandoned{"InADestructorWhileUnwinding", Failure::FaultUnwinding},
                                           Abandoned{"InACatchBlock", Failure::FaultCatching}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velkor::test
