// The matchers of GoogleMock the native suite uses: a sequence equal,
// element by element, to the one given.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace testing {

// Compares a whole container with a list of expected elements and reports both when they differ.
// ElementsAre and ElementsAreArray settle the element type and copy the expected values into a
// matcher; the THAT macros evaluate the value once, ask Matches, and print both sides through the
// gtest header on failure.
template <class T>
struct ElementsAreMatcher {
    std::vector<T> expected;
    template <class C>
    bool Matches(const C& actual) const {
        // Copying converts the elements to T first, so the container's own type does not matter,
        // only its iteration order and length.
        std::vector<T> got(actual.begin(), actual.end());
        return got == expected;
    }
};

template <class C>
auto ElementsAreArray(const C& expected) {
    using T = std::decay_t<decltype(*std::begin(expected))>;
    return ElementsAreMatcher<T>{std::vector<T>(std::begin(expected), std::end(expected))};
}

// With no argument there is no type to deduce, so this one fits containers whose elements convert
// to std::string.
inline auto ElementsAre() { return ElementsAreMatcher<std::string>{}; }

// The first argument decides the type for all. Text is held as std::string, so literals are
// compared by content and not by address.
template <class T, class... Ts>
auto ElementsAre(const T& first, const Ts&... rest) {
    using E = std::conditional_t<std::is_convertible_v<const T&, std::string_view>, std::string, T>;
    return ElementsAreMatcher<E>{std::vector<E>{E(first), E(rest)...}};
}

}  // namespace testing

// The if with a false condition only declares velkor_v, which stays in scope in the else branches
// below it.
#define VELKOR_THAT(value, matcher, fatal)                                                           \
    switch (0)                                                                                       \
    case 0:                                                                                          \
    default:                                                                                         \
        if (const std::decay_t<decltype(value)> velkor_v = (value); false)                                                   \
            ;                                                                                        \
        else if (const auto& velkor_m = (matcher); velkor_m.Matches(velkor_v))                       \
            ;                                                                                        \
        else                                                                                         \
            fatal ::testing::internal::AssertHelper(__FILE__, __LINE__,                              \
                std::string("expected ") + #value + " to match " #matcher "\n  actual: " +            \
                    ::testing::PrintToString(velkor_v) + "\n  expected: " +                          \
                    ::testing::PrintToString(velkor_m.expected)) = ::testing::Message()
#define EXPECT_THAT(value, matcher) VELKOR_THAT(value, matcher, )
#define ASSERT_THAT(value, matcher) VELKOR_THAT(value, matcher, return)
