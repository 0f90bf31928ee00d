// The part of GoogleTest's interface the native suite uses, for programs in
// the MSVC ABI, where GoogleTest itself cannot be built (it needs libc++'s
// compiled library). Its command line is GoogleTest's own as far as CTest's
// discovery uses it: --gtest_list_tests, --gtest_filter=NAME[:NAME...].
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace testing {

// Collects tests while statics initialise and reports the checks that fail in them. TEST and
// TEST_F hand a factory straight to Register; TEST_P files its factory under the fixture's name,
// and INSTANTIATE_TEST_SUITE_P supplies the values, with callbacks that name a case and make its
// value the current one. Inside a body, a failing check describes its operands through Print and
// assigns the streamed Message to an AssertHelper, which records it.
class Test {
public:
    // Factories return derived tests as Test*, so deleting one through that pointer needs a
    // virtual destructor.
    virtual ~Test() = default;
    virtual void SetUp() {}
    virtual void TearDown() {}
    virtual void TestBody() = 0;
};

template <class T>
class WithParamInterface {
public:
    using ParamType = T;
    virtual ~WithParamInterface() = default;
    static const T& GetParam() { return *current_; }
    // One pointer per parameter type, shared by the fixtures that use that type. The select
    // callback in InstantiateWith sets it; until then it is null and GetParam must not be called.
    static inline const T* current_ = nullptr;
};

template <class T>
class TestWithParam : public Test, public WithParamInterface<T> {};

template <class T>
struct TestParamInfo {
    T param;
    std::size_t index;
};

namespace internal {

// Print casts to one of these types before calling. A plain int would convert equally well to long
// long, unsigned long long and double, and the call would be ambiguous.
std::string Show(std::string_view text);
std::string Show(const char* text);
std::string Show(long long value);
std::string Show(unsigned long long value);
std::string Show(double value);
std::string Show(const void* pointer);

// The order of the branches matters. bool is also integral and must come first to print as a word;
// text comes before pointers and ranges, or a std::string would print as a list of characters.
// Function pointers need reinterpret_cast, so they are taken before other pointers.
template <class T>
std::string Print(const T& value) {
    if constexpr (std::is_same_v<T, bool>) return value ? "true" : "false";
    else if constexpr (std::is_convertible_v<const T&, std::string_view>) return Show(std::string_view(value));
    else if constexpr (std::is_enum_v<T>) return Show(static_cast<long long>(value));
    else if constexpr (std::is_floating_point_v<T>) return Show(static_cast<double>(value));
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) return Show(static_cast<long long>(value));
    else if constexpr (std::is_integral_v<T>) return Show(static_cast<unsigned long long>(value));
    else if constexpr (std::is_function_v<std::remove_pointer_t<T>>) return Show(reinterpret_cast<const void*>(value));
    else if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) return Show(static_cast<const void*>(value));
    else if constexpr (requires { value.begin(); value.end(); }) {
        // Elements go through Print again, so nested containers work: true and false give "{ true,
        // false }", and an empty container gives the braces with two spaces between.
        std::string text = "{ ";
        bool first = true;
        for (const auto& element : value) {
            if (!first) text += ", ";
            first = false;
            text += Print(element);
        }
        return text + " }";
    } else return "<value>";
}

}  // namespace internal

template <class T>
std::string PrintToString(const T& value) { return internal::Print(value); }

class Message {
public:
    // A member, so that it can be called on the temporary Message() that ends each check macro.
    // Text is appended as it is, other values as Print shows them.
    template <class T>
    Message& operator<<(const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) text_ += std::string_view(value);
        else text_ += internal::Print(value);
        return *this;
    }
    const std::string& str() const { return text_; }

private:
    std::string text_;
};

namespace internal {

// Records a failure when assigned the message streamed after the check.
class AssertHelper {
public:
    AssertHelper(const char* file, int line, std::string what) : file_(file), line_(line), what_(std::move(what)) {}
    // Assignment binds more loosely than <<, so the whole streamed message is built before this
    // runs. It returns void, which lets the ASSERT macros put return in front of the expression.
    void operator=(const Message& message) const;

private:
    // Kept as a pointer, not a copy: the macros pass __FILE__, a literal that lives as long as the
    // program.
    const char* file_;
    int line_;
    std::string what_;
};

// For EXPECT_EQ(n, true) with n false the text reads "expected n == true", then "left: false" and
// "right: true" on lines of their own.
template <class A, class B>
std::string CompareFailure(const char* a_text, const char* b_text, const char* op, const A& a, const B& b) {
    return std::string("expected ") + a_text + " " + op + " " + b_text + "\n  left: " + Print(a) + "\n  right: " + Print(b);
}

// Integers of different signedness are equal only if the signed one is not negative and the values
// match. A plain == would convert int -1 to 4294967295u and call the two equal; here they differ,
// while 2 and 2u are equal.
template <class A, class B>
bool Equal(const A& a, const B& b) {
    if constexpr (std::is_pointer_v<A> && std::is_null_pointer_v<B>) return a == nullptr;
    else if constexpr (std::is_null_pointer_v<A> && std::is_pointer_v<B>) return b == nullptr;
    else if constexpr (std::is_integral_v<A> && std::is_integral_v<B> && std::is_signed_v<A> != std::is_signed_v<B>)
        return (std::is_signed_v<A> ? static_cast<long long>(a) >= 0 : static_cast<long long>(b) >= 0) &&
               static_cast<unsigned long long>(a) == static_cast<unsigned long long>(b);
    else return a == b;
}

using Factory = Test* (*)();
// Called from static initialisers, whose order across source files is not fixed, so it may run
// before another file's statics are constructed.
void Register(std::string suite, std::string name, Factory factory);

// A parameterised test's pattern (suite of the fixture, its name, a factory),
// and an instantiation, which names the tests once main runs.
struct Pattern {
    std::string name;
    Factory factory;
};
// The fixture's name as text is the key that joins TEST_P to INSTANTIATE_TEST_SUITE_P. The
// reference must be to the stored list, since TEST_P appends through it.
std::vector<Pattern>& Patterns(const std::string& fixture);
// The value type is erased here: generator is handed back to name and select, which know how to
// cast it.
void Instantiate(std::string fixture, std::string prefix, std::size_t count,
                 std::string (*name)(const void* generator, std::size_t), void (*select)(const void* generator, std::size_t),
                 const void* generator);

template <class T>
struct Generator {
    std::vector<T> values;
    std::string (*namer)(const TestParamInfo<T>&);
};

template <class T, class N>
struct NamedGenerator : Generator<T> {};

}  // namespace internal

// Copies the values, so the container may be a temporary; std::begin lets it be a plain array too.
template <class C>
auto ValuesIn(const C& container) {
    using T = std::decay_t<decltype(*std::begin(container))>;
    return internal::Generator<T>{std::vector<T>(std::begin(container), std::end(container)), nullptr};
}

// The first value sets T and the rest are cast to it. Arguments are taken by value, so string
// literals arrive as const char*, and InstantiateWith converts them to the fixture's ParamType.
template <class T, class... Ts>
auto Values(T first, Ts... rest) {
    return internal::Generator<T>{std::vector<T>{first, static_cast<T>(rest)...}, nullptr};
}

namespace internal {

template <class Fixture, class T, class Namer>
int InstantiateWith(const char* prefix, const char* fixture, Generator<T> generator, Namer namer) {
    using P = typename Fixture::ParamType;
    struct Held {
        std::vector<P> values;
        Namer namer;
    };
    // Lives on the heap because the callbacks and GetParam's pointer refer to it after this
    // function returns. The vector must not change afterwards, or pointers to its elements would
    // dangle.
    auto* held = new Held{std::vector<P>(generator.values.begin(), generator.values.end()), namer};
    Instantiate(
        fixture, prefix, held->values.size(),
        [](const void* g, std::size_t i) -> std::string {
            const Held& h = *static_cast<const Held*>(g);
            // Without a namer the index is the name, so three values become 0, 1 and 2.
            if constexpr (std::is_null_pointer_v<Namer>) return std::to_string(i);
            else return h.namer(TestParamInfo<P>{h.values[i], i});
        },
        [](const void* g, std::size_t i) { WithParamInterface<P>::current_ = &static_cast<const Held*>(g)->values[i]; },
        held);
    // The value has no meaning; it lets the macro run this call as the initialiser of a static
    // int.
    return 0;
}

}  // namespace internal
}  // namespace testing

#define VELKOR_TEST_CLASS(suite, name) suite##_##name##_Test

// The comma expression runs Register and yields 0 for the static. The macro ends in an open
// definition, so the braces written after it become TestBody. Suite and name are pasted into the
// class name, so each pair must be unique in its scope.
#define TEST_F(fixture, name)                                                                            \
    class VELKOR_TEST_CLASS(fixture, name) : public fixture {                                            \
    public:                                                                                               \
        void TestBody() override;                                                                         \
    };                                                                                                    \
    static const int velkor_registered_##fixture##_##name = (::testing::internal::Register(               \
        #fixture, #name, []() -> ::testing::Test* { return new VELKOR_TEST_CLASS(fixture, name); }), 0);  \
    void VELKOR_TEST_CLASS(fixture, name)::TestBody()

// Here suite is only a label: the class derives from Test itself, and no fixture need exist.
#define TEST(suite, name)                                                                                \
    class VELKOR_TEST_CLASS(suite, name) : public ::testing::Test {                                      \
    public:                                                                                               \
        void TestBody() override;                                                                         \
    };                                                                                                    \
    static const int velkor_registered_##suite##_##name = (::testing::internal::Register(                 \
        #suite, #name, []() -> ::testing::Test* { return new VELKOR_TEST_CLASS(suite, name); }), 0);      \
    void VELKOR_TEST_CLASS(suite, name)::TestBody()

// Adds to the fixture's patterns instead of registering a test, as the values come from a separate
// instantiation.
#define TEST_P(fixture, name)                                                                           \
    class VELKOR_TEST_CLASS(fixture, name) : public fixture {                                           \
    public:                                                                                              \
        void TestBody() override;                                                                        \
    };                                                                                                   \
    static const int velkor_registered_##fixture##_##name = (::testing::internal::Patterns(#fixture).push_back( \
        {#name, []() -> ::testing::Test* { return new VELKOR_TEST_CLASS(fixture, name); }}), 0);         \
    void VELKOR_TEST_CLASS(fixture, name)::TestBody()

#define VELKOR_INSTANTIATE(prefix, fixture, generator, namer, ...) \
    static const int velkor_instantiated_##prefix##_##fixture =   \
        ::testing::internal::InstantiateWith<fixture>(#prefix, #fixture, generator, namer)
// The appended nullptr becomes the namer when the caller gives none; when one is given, it falls
// into the ignored variadic part with the 0. A namer lambda must have no comma outside
// parentheses, or the preprocessor splits it.
#define INSTANTIATE_TEST_SUITE_P(prefix, fixture, ...) VELKOR_INSTANTIATE(prefix, fixture, __VA_ARGS__, nullptr, 0)

// Statements of their own, so that an unbraced if around one keeps its else.
#define VELKOR_CHECK(ok, what, fatal)                                               \
    switch (0)                                                                      \
    case 0:                                                                         \
    default:                                                                        \
        if (ok)                                                                     \
            ;                                                                       \
        else                                                                        \
            fatal ::testing::internal::AssertHelper(__FILE__, __LINE__, what) = ::testing::Message()

// Each operand is evaluated once and copied, and both copies stay in scope for the failure text.
// The test argument is pasted in, so it must use the names velkor_a and velkor_b. Decay turns
// arrays into pointers: two char arrays compare by address unless one is made a std::string.
#define VELKOR_COMPARE(a, b, op, test, fatal)                                                              \
    switch (0)                                                                                             \
    case 0:                                                                                                \
    default:                                                                                               \
        if (const std::decay_t<decltype(a)> velkor_a = (a); false)                                                             \
            ;                                                                                              \
        else if (const std::decay_t<decltype(b)> velkor_b = (b); test)                                                         \
            ;                                                                                              \
        else                                                                                               \
            fatal ::testing::internal::AssertHelper(__FILE__, __LINE__,                                    \
                ::testing::internal::CompareFailure(#a, #b, op, velkor_a, velkor_b)) = ::testing::Message()

// The empty last argument lets the test go on after a failure. Text streamed after a check is
// evaluated only when the check fails.
#define EXPECT_TRUE(c) VELKOR_CHECK(static_cast<bool>(c), "expected " #c " to be true", )
#define EXPECT_FALSE(c) VELKOR_CHECK(!static_cast<bool>(c), "expected " #c " to be false", )
// return leaves just the enclosing function, which must return void; a failure in a helper does
// not stop its caller.
#define ASSERT_TRUE(c) VELKOR_CHECK(static_cast<bool>(c), "expected " #c " to be true", return)
#define ASSERT_FALSE(c) VELKOR_CHECK(!static_cast<bool>(c), "expected " #c " to be false", return)
#define EXPECT_EQ(a, b) VELKOR_COMPARE(a, b, "==", ::testing::internal::Equal(velkor_a, velkor_b), )
#define EXPECT_NE(a, b) VELKOR_COMPARE(a, b, "!=", !::testing::internal::Equal(velkor_a, velkor_b), )
// The ordering checks use the operators directly, without Equal's care for signs, so both operands
// should have the same signedness: -1 < 1u is false.
#define EXPECT_LT(a, b) VELKOR_COMPARE(a, b, "<", velkor_a < velkor_b, )
#define EXPECT_LE(a, b) VELKOR_COMPARE(a, b, "<=", velkor_a <= velkor_b, )
#define EXPECT_GT(a, b) VELKOR_COMPARE(a, b, ">", velkor_a > velkor_b, )
#define EXPECT_GE(a, b) VELKOR_COMPARE(a, b, ">=", velkor_a >= velkor_b, )
#define ASSERT_EQ(a, b) VELKOR_COMPARE(a, b, "==", ::testing::internal::Equal(velkor_a, velkor_b), return)
#define ASSERT_NE(a, b) VELKOR_COMPARE(a, b, "!=", !::testing::internal::Equal(velkor_a, velkor_b), return)
#define ASSERT_GT(a, b) VELKOR_COMPARE(a, b, ">", velkor_a > velkor_b, return)
