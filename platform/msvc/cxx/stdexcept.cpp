// The constructors from a std::string that libc++'s <stdexcept> leaves to its
// compiled library in the MSVC configuration, and the steady clock.
#include <windows.h>

#include <chrono>
#include <stdexcept>
#include <string>

namespace std {

logic_error::logic_error(const _VSTD::string& what) : exception(what.c_str()) {}
runtime_error::runtime_error(const _VSTD::string& what) : exception(what.c_str()) {}

}  // namespace std

_LIBCPP_BEGIN_NAMESPACE_STD
namespace chrono {

steady_clock::time_point steady_clock::now() noexcept {
    static const long long frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<long long>(f.QuadPart);
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    const long long ticks = counter.QuadPart;
    return time_point(duration(ticks / frequency * 1000000000LL + ticks % frequency * 1000000000LL / frequency));
}

system_clock::time_point system_clock::now() noexcept {
    FILETIME time;
    GetSystemTimeAsFileTime(&time);
    // 100 ns since 1601 to us since 1970.
    const long long ticks = static_cast<long long>(static_cast<unsigned long long>(time.dwHighDateTime) << 32 | time.dwLowDateTime);
    return time_point(duration((ticks - 116444736000000000LL) / 10));
}

}  // namespace chrono
_LIBCPP_END_NAMESPACE_STD
