// The parts of libc++'s compiled library behind <thread>, <mutex>,
// <condition_variable> and atomic::wait in its Win32 configuration: SRW locks, critical
// sections for the recursive mutex, condition variables, threads of
// _beginthreadex, fiber-local storage for the thread's own data.
#include <windows.h>
#include <process.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

_LIBCPP_BEGIN_NAMESPACE_STD

static_assert(sizeof(__libcpp_mutex_t) == sizeof(SRWLOCK));
static_assert(sizeof(__libcpp_recursive_mutex_t) == sizeof(CRITICAL_SECTION));
static_assert(sizeof(__libcpp_condvar_t) == sizeof(CONDITION_VARIABLE));

int __libcpp_recursive_mutex_init(__libcpp_recursive_mutex_t* m) {
    InitializeCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(m));
    return 0;
}
int __libcpp_recursive_mutex_lock(__libcpp_recursive_mutex_t* m) {
    EnterCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(m));
    return 0;
}
bool __libcpp_recursive_mutex_trylock(__libcpp_recursive_mutex_t* m) {
    return TryEnterCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(m)) != 0;
}
int __libcpp_recursive_mutex_unlock(__libcpp_recursive_mutex_t* m) {
    LeaveCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(m));
    return 0;
}
int __libcpp_recursive_mutex_destroy(__libcpp_recursive_mutex_t* m) {
    DeleteCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(m));
    return 0;
}
int __libcpp_mutex_lock(__libcpp_mutex_t* m) {
    AcquireSRWLockExclusive(reinterpret_cast<SRWLOCK*>(m));
    return 0;
}
bool __libcpp_mutex_trylock(__libcpp_mutex_t* m) { return TryAcquireSRWLockExclusive(reinterpret_cast<SRWLOCK*>(m)) != 0; }
int __libcpp_mutex_unlock(__libcpp_mutex_t* m) {
    ReleaseSRWLockExclusive(reinterpret_cast<SRWLOCK*>(m));
    return 0;
}
int __libcpp_mutex_destroy(__libcpp_mutex_t*) { return 0; }

int __libcpp_condvar_signal(__libcpp_condvar_t* cv) {
    WakeConditionVariable(reinterpret_cast<CONDITION_VARIABLE*>(cv));
    return 0;
}
int __libcpp_condvar_broadcast(__libcpp_condvar_t* cv) {
    WakeAllConditionVariable(reinterpret_cast<CONDITION_VARIABLE*>(cv));
    return 0;
}
int __libcpp_condvar_wait(__libcpp_condvar_t* cv, __libcpp_mutex_t* m) {
    SleepConditionVariableSRW(reinterpret_cast<CONDITION_VARIABLE*>(cv), reinterpret_cast<SRWLOCK*>(m), INFINITE, 0);
    return 0;
}
int __libcpp_condvar_timedwait(__libcpp_condvar_t* cv, __libcpp_mutex_t* m, __libcpp_timespec_t* ts) {
    FILETIME now_time;
    GetSystemTimeAsFileTime(&now_time);
    // 100 ns since 1601 to ms since 1970.
    const long long now_ms =
        static_cast<long long>((static_cast<unsigned long long>(now_time.dwHighDateTime) << 32 | now_time.dwLowDateTime) / 10000) -
        11644473600000LL;
    const long long until_ms = static_cast<long long>(ts->tv_sec) * 1000 + ts->tv_nsec / 1000000;
    const long long wait = until_ms - now_ms;
    const DWORD ms = wait <= 0 ? 0 : wait >= INFINITE ? INFINITE - 1 : static_cast<DWORD>(wait);
    if (!SleepConditionVariableSRW(reinterpret_cast<CONDITION_VARIABLE*>(cv), reinterpret_cast<SRWLOCK*>(m), ms, 0))
        return GetLastError() == ERROR_TIMEOUT ? ETIMEDOUT : EINVAL;
    return 0;
}
int __libcpp_condvar_destroy(__libcpp_condvar_t*) { return 0; }

bool __libcpp_thread_id_equal(__libcpp_thread_id a, __libcpp_thread_id b) { return a == b; }
bool __libcpp_thread_id_less(__libcpp_thread_id a, __libcpp_thread_id b) { return a < b; }
bool __libcpp_thread_isnull(const __libcpp_thread_t* t) { return *t == nullptr; }

namespace {
struct Start {
    void* (*function)(void*);
    void* argument;
};
unsigned __stdcall ThreadStart(void* start) {
    const Start copy = *static_cast<Start*>(start);
    delete static_cast<Start*>(start);
    copy.function(copy.argument);
    return 0;
}
}  // namespace

int __libcpp_thread_create(__libcpp_thread_t* t, void* (*function)(void*), void* argument) {
    auto* start = new Start{function, argument};
    *t = reinterpret_cast<void*>(_beginthreadex(nullptr, 0, ThreadStart, start, 0, nullptr));
    if (*t != nullptr) return 0;
    delete start;
    return EAGAIN;
}
__libcpp_thread_id __libcpp_thread_get_current_id() { return static_cast<long>(GetCurrentThreadId()); }
__libcpp_thread_id __libcpp_thread_get_id(const __libcpp_thread_t* t) { return static_cast<long>(GetThreadId(*t)); }
int __libcpp_thread_join(__libcpp_thread_t* t) {
    if (WaitForSingleObjectEx(*t, INFINITE, FALSE) == WAIT_FAILED || !CloseHandle(*t)) return static_cast<int>(GetLastError());
    return 0;
}
int __libcpp_thread_detach(__libcpp_thread_t* t) { return CloseHandle(*t) ? 0 : static_cast<int>(GetLastError()); }
void __libcpp_thread_yield() { SwitchToThread(); }
void __libcpp_thread_sleep_for(const chrono::nanoseconds& ns) {
    const auto ms = chrono::ceil<chrono::milliseconds>(ns).count();
    Sleep(ms <= 0 ? 0 : static_cast<DWORD>(ms));
}

int __libcpp_tls_create(__libcpp_tls_key* key, void(_LIBCPP_TLS_DESTRUCTOR_CC* at_exit)(void*)) {
    const DWORD index = FlsAlloc(reinterpret_cast<PFLS_CALLBACK_FUNCTION>(at_exit));
    if (index == FLS_OUT_OF_INDEXES) return EINVAL;
    *key = static_cast<long>(index);
    return 0;
}
void* __libcpp_tls_get(__libcpp_tls_key key) { return FlsGetValue(static_cast<DWORD>(key)); }
int __libcpp_tls_set(__libcpp_tls_key key, void* p) { return FlsSetValue(static_cast<DWORD>(key), p) ? 0 : EINVAL; }

void __throw_system_error(int code, const char* what) {
    std::fprintf(stderr, "system error %d: %s\n", code, what);
    std::abort();
}

void mutex::lock() { __libcpp_mutex_lock(&__m_); }
bool mutex::try_lock() noexcept { return __libcpp_mutex_trylock(&__m_); }
void mutex::unlock() noexcept { __libcpp_mutex_unlock(&__m_); }

recursive_mutex::recursive_mutex() { __libcpp_recursive_mutex_init(&__m_); }
recursive_mutex::~recursive_mutex() { __libcpp_recursive_mutex_destroy(&__m_); }
void recursive_mutex::lock() { __libcpp_recursive_mutex_lock(&__m_); }
bool recursive_mutex::try_lock() noexcept { return __libcpp_recursive_mutex_trylock(&__m_); }
void recursive_mutex::unlock() noexcept { __libcpp_recursive_mutex_unlock(&__m_); }

void condition_variable::notify_one() noexcept { __libcpp_condvar_signal(&__cv_); }
void condition_variable::notify_all() noexcept { __libcpp_condvar_broadcast(&__cv_); }
void condition_variable::wait(unique_lock<mutex>& lock) noexcept { __libcpp_condvar_wait(&__cv_, lock.mutex()->native_handle()); }
void condition_variable::__do_timed_wait(unique_lock<mutex>& lock,
                                         chrono::time_point<chrono::system_clock, chrono::nanoseconds> tp) noexcept {
    const auto ns = tp.time_since_epoch().count();
    __libcpp_timespec_t ts;
    ts.tv_sec = static_cast<decltype(ts.tv_sec)>(ns / 1000000000);
    ts.tv_nsec = static_cast<decltype(ts.tv_nsec)>(ns % 1000000000);
    __libcpp_condvar_timedwait(&__cv_, lock.mutex()->native_handle(), &ts);
}

thread::~thread() {
    if (!__libcpp_thread_isnull(&__t_)) std::terminate();
}
void thread::join() {
    if (__libcpp_thread_join(&__t_) != 0) __throw_system_error(EINVAL, "thread::join failed");
    __t_ = _LIBCPP_NULL_THREAD;
}
void thread::detach() {
    if (__libcpp_thread_detach(&__t_) != 0) __throw_system_error(EINVAL, "thread::detach failed");
    __t_ = _LIBCPP_NULL_THREAD;
}
unsigned thread::hardware_concurrency() noexcept {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors;
}

__thread_specific_ptr<__thread_struct>& __thread_local_data() {
    static __thread_specific_ptr<__thread_struct>* data = new __thread_specific_ptr<__thread_struct>;
    return *data;
}

// Nothing of a thread's exit notifications is used here.
__thread_struct::__thread_struct() : __p_(nullptr) {}
__thread_struct::~__thread_struct() {}

namespace this_thread {
void sleep_for(const chrono::nanoseconds& ns) { __libcpp_thread_sleep_for(ns); }
}  // namespace this_thread

// atomic::wait and notify: a waiter sleeps on the epoch of its address's
// bucket while it is the one it read; a notify moves the epoch on and wakes
// every sleeper of the bucket, which then test their own values again.
namespace {
constexpr size_t kBuckets = 256;
struct alignas(64) Bucket {
    __cxx_contention_t epoch;
};
Bucket g_buckets[kBuckets];

__cxx_contention_t* EpochOf(void const volatile* address) {
    const auto bits = reinterpret_cast<uintptr_t>(address);
    return &g_buckets[(bits >> 4 ^ bits >> 12) % kBuckets].epoch;
}
// clang's __atomic builtins on libc++'s own counter type, which libc++ 14
// gives no atomic_ref for.
__cxx_contention_t Monitor(void const volatile* address) {
    return __atomic_load_n(EpochOf(address), __ATOMIC_SEQ_CST);
}
void Wait(void const volatile* address, __cxx_contention_t monitor) {
    __cxx_contention_t* epoch = EpochOf(address);
    if (__atomic_load_n(epoch, __ATOMIC_SEQ_CST) == monitor) WaitOnAddress(epoch, &monitor, sizeof monitor, INFINITE);
}
void Notify(void const volatile* address) {
    __cxx_contention_t* epoch = EpochOf(address);
    __atomic_fetch_add(epoch, 1, __ATOMIC_SEQ_CST);
    WakeByAddressAll(epoch);
}
}  // namespace

void __cxx_atomic_notify_one(void const volatile* address) { Notify(address); }
void __cxx_atomic_notify_all(void const volatile* address) { Notify(address); }
__cxx_contention_t __libcpp_atomic_monitor(void const volatile* address) { return Monitor(address); }
void __libcpp_atomic_wait(void const volatile* address, __cxx_contention_t monitor) { Wait(address, monitor); }
void __cxx_atomic_notify_one(__cxx_atomic_contention_t const volatile* address) { Notify(address); }
void __cxx_atomic_notify_all(__cxx_atomic_contention_t const volatile* address) { Notify(address); }
__cxx_contention_t __libcpp_atomic_monitor(__cxx_atomic_contention_t const volatile* address) { return Monitor(address); }
void __libcpp_atomic_wait(__cxx_atomic_contention_t const volatile* address, __cxx_contention_t monitor) {
    Wait(address, monitor);
}

_LIBCPP_END_NAMESPACE_STD

namespace std {
[[noreturn]] void terminate() noexcept { std::abort(); }
}  // namespace std
