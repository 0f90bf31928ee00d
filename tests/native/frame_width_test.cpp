// The frame at every width a guard's entry meets: five to seven integer-class
// arguments (env and self included) and eight or nine doubles, and a
// signature for each register that can carry the body. The frame and the
// guard are built here from the library's own headers and guard sources, so
// that signatures no shipped method has yet are proved now. Each argument
// must reach the body bit for bit, the result must come back, and a fault in
// the body must still end in the zero value.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "bridge/frame.hpp"
#include "recording/recording.hpp"

namespace velkor::test {
namespace {

template <class T>
std::uint64_t BitsOf(T value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return bits;
}

// The i-th argument of a call, distinct in every register it may land in.
template <class T>
T ArgumentAt(std::size_t i) {
    if constexpr (std::is_same_v<T, jdouble>) return 1.5 + static_cast<double>(i);
    else if constexpr (std::is_same_v<T, jboolean>) return static_cast<jboolean>(i % 2 == 0 ? 2 : 0);
    else return reinterpret_cast<T>(std::uintptr_t{0x1230} + i);
}

const jobject kObjectResult = reinterpret_cast<jobject>(std::uintptr_t{0x5eed});
constexpr jdouble kDoubleResult = 9.5;

std::vector<std::uint64_t> g_seen;
bool g_fault = false;

__attribute__((noinline, no_sanitize("address", "undefined"))) void FaultHere() {
    static int* volatile null;
    *null = 1;
}

template <class R, class... A>
R Body(JNIEnv*, jobject self, A... arguments) {
    g_seen = {BitsOf(self), BitsOf(arguments)...};
    if (g_fault) FaultHere();
    if constexpr (std::is_same_v<R, jobject>) return kObjectResult;
    else if constexpr (std::is_same_v<R, jdouble>) return kDoubleResult;
}

struct Outcome {
    std::vector<std::uint64_t> expected;
    std::uint64_t result;
};

template <class R, class... A>
Outcome Run(JNIEnv* env, jobject self) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        Outcome outcome{{BitsOf(self), BitsOf(ArgumentAt<A>(I))...}, 0};
        constexpr auto entry = bridge::MainThreadEntry<&Body<R, A...>>;
        if constexpr (std::is_void_v<R>) entry(env, self, ArgumentAt<A>(I)...);
        else outcome.result = BitsOf(entry(env, self, ArgumentAt<A>(I)...));
        return outcome;
    }(std::index_sequence_for<A...>{});
}

template <class R>
std::uint64_t ResultBits() {
    if constexpr (std::is_same_v<R, jobject>) return BitsOf(kObjectResult);
    else if constexpr (std::is_same_v<R, jdouble>) return BitsOf(kDoubleResult);
    else return 0;
}

// The register that carries the body, as the guard chose it; "portable"
// where the signature does not fit, and everywhere on a guard without entry.
template <class... A>
std::string CarrierOf() {
#if defined(VELKOR_GUARD_ENTRY)
    using Registers = bridge::detail::EntryRegister<A...>;
    if (Registers::entry == nullptr) return "portable";
    static const std::pair<void (*)(), const char*> kNames[] = {
        {velkor_guard_rdx, "rdx"},   {velkor_guard_rcx, "rcx"},   {velkor_guard_r8, "r8"},
        {velkor_guard_r9, "r9"},     {velkor_guard_xmm0, "xmm0"}, {velkor_guard_xmm1, "xmm1"},
        {velkor_guard_xmm2, "xmm2"}, {velkor_guard_xmm3, "xmm3"}, {velkor_guard_xmm4, "xmm4"},
        {velkor_guard_xmm5, "xmm5"}, {velkor_guard_xmm6, "xmm6"}, {velkor_guard_xmm7, "xmm7"}};
    for (const auto& [entry, name] : kNames)
        if (entry == Registers::entry) return name;
    return "unknown";
#else
    return "portable";
#endif
}

struct Width {
    const char* name;
    const char* carrier;  // on the entry; every row is portable without one
    Outcome (*run)(JNIEnv*, jobject);
    std::uint64_t result;
    std::string (*carrier_of)();
};

template <class R, class... A>
Width Case(const char* name, const char* carrier) {
    return {name, carrier, &Run<R, A...>, ResultBits<R>(), &CarrierOf<A...>};
}

void PrintTo(const Width& w, std::ostream* os) { *os << w.name; }

using O = jobject;
using S = jstring;
using D = jdouble;
using Z = jboolean;

const Width kWidths[] = {
    Case<O>("NoArguments", "rdx"),
    Case<D, O>("OneObject", "rcx"),
    Case<void, O, O>("TwoObjects", "r8"),
    Case<O, O, S, O>("FiveIntegerClass", "r9"),
    Case<D, O, Z, Z, O>("SixIntegerClass", "xmm0"),
    Case<O, O, O, S, O, O>("SevenIntegerClass", "portable"),
    Case<D, O, O, O, O, D>("SixIntegerOneDouble", "xmm1"),
    Case<void, O, O, O, O, D, D>("SixIntegerTwoDoubles", "xmm2"),
    Case<O, D, O, D, O, D, O, O>("SixIntegerThreeDoublesInterleaved", "xmm3"),
    Case<D, O, O, O, O, D, D, D, D>("SixIntegerFourDoubles", "xmm4"),
    Case<D, O, O, O, O, D, D, D, D, D>("SixIntegerFiveDoubles", "xmm5"),
    Case<void, O, O, O, O, D, D, D, D, D, D>("SixIntegerSixDoubles", "xmm6"),
    Case<D, O, O, O, O, D, D, D, D, D, D, D>("SixIntegerSevenDoubles", "xmm7"),
    Case<D, O, O, O, O, D, D, D, D, D, D, D, D>("SixIntegerEightDoubles", "portable"),
    Case<D, S, D, D, D, D, D, D, D, D>("EightDoubles", "rcx"),
    Case<O, S, D, D, D, D, D, D, D, D, D>("NineDoubles", "portable"),
    Case<void, D, D, D, D, D, D, D, D, D, O, O, O, O, O>("SevenIntegerNineDoubles", "portable"),
};

class FrameWidth : public ::testing::TestWithParam<std::tuple<Width, rec::Mode>> {
protected:
    void SetUp() override {
        rec::Reset();
        g_seen.clear();
        g_fault = false;
    }
    void TearDown() override { rec::Reset(); }
};

TEST_P(FrameWidth, TakesTheRightCarrierAndPassesEveryArgumentAndTheResult) {
    const auto& [width, mode] = GetParam();
#if defined(VELKOR_GUARD_ENTRY)
    EXPECT_EQ(width.carrier_of(), width.carrier);
#else
    EXPECT_EQ(width.carrier_of(), "portable");
#endif
    rec::SetMode(mode);
    const Outcome outcome = width.run(rec::CallerEnv(), rec::Obj("self"));
    EXPECT_EQ(g_seen, outcome.expected);
    EXPECT_EQ(outcome.result, width.result);
    EXPECT_EQ(rec::CountOf("HandleUnknownNativeException"), 0u);
}

TEST_P(FrameWidth, AFaultInTheBodyEndsInTheZeroValue) {
    const auto& [width, mode] = GetParam();
    rec::SetMode(mode);
    g_fault = true;
    const Outcome outcome = width.run(rec::CallerEnv(), rec::Obj("self"));
    EXPECT_EQ(g_seen, outcome.expected);
    EXPECT_EQ(outcome.result, 0u);
    EXPECT_EQ(rec::CountOf("HandleUnknownNativeException"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Signatures, FrameWidth,
                         ::testing::Combine(::testing::ValuesIn(kWidths),
                                            ::testing::Values(rec::Mode::Main, rec::Mode::Deferred)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == rec::Mode::Main ? "OnTheMainThread" : "Deferred");
                         });

}  // namespace
}  // namespace velkor::test
