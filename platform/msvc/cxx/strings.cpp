// std::to_string and std::to_chars of a double, from libc++'s compiled
// library, over the C runtime's formatting; and the prime sizes of the
// unordered containers.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

_LIBCPP_BEGIN_NAMESPACE_STD

namespace {
template <class T>
string Format(const char* format, T value) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, format, value);
    return string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}
}  // namespace

string to_string(int value) { return Format("%d", value); }
string to_string(unsigned value) { return Format("%u", value); }
string to_string(long value) { return Format("%ld", value); }
string to_string(unsigned long value) { return Format("%lu", value); }
string to_string(long long value) { return Format("%lld", value); }
string to_string(unsigned long long value) { return Format("%llu", value); }
string to_string(float value) { return Format("%f", static_cast<double>(value)); }
string to_string(double value) { return Format("%f", value); }
string to_string(long double value) { return Format("%f", static_cast<double>(value)); }

// The shortest text that reads back as the same double.
to_chars_result to_chars(char* first, char* last, double value) {
    char buffer[64];
    int n = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        n = std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buffer, static_cast<size_t>(n));
    return {first + n, errc{}};
}

// The least prime not below n.
size_t __next_prime(size_t n) {
    if (n <= 2) return 2;
    for (size_t candidate = n | 1;; candidate += 2) {
        bool prime = true;
        for (size_t d = 3; d <= candidate / d; d += 2) {
            if (candidate % d == 0) {
                prime = false;
                break;
            }
        }
        if (prime) return candidate;
    }
}

_LIBCPP_END_NAMESPACE_STD
